#pragma once
/// Greedy wrapping of running text into lines of at most a given number of code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace vandrel
{

/// Wraps UTF-8 text: tabs expanded to columns of 8, line breaks and other ASCII white space
/// turned into blanks, lines filled with whole pieces (runs of blanks, words, the parts of
/// hyphenated words), over-long pieces cut, white space dropped at line ends. Lines are
/// joined by line feeds, with none after the last. Runs in time linear in the text.
std::string wrap_text(std::string_view utf8, std::size_t width);

} // namespace vandrel
