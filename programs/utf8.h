#pragma once
/// Small UTF-8 helpers shared by the tools: validation, decoding, counting.

#include <cstddef>
#include <string>
#include <string_view>

namespace vandrel::utf8
{

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the code point at pos and advances pos past it. An ill-formed sequence yields
/// kReplacement and advances by one byte.
char32_t decode(std::string_view s, std::size_t& pos);

/// True when s is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid(std::string_view s);

/// Number of code points of well-formed UTF-8.
std::size_t count(std::string_view s);

void append(std::string& out, char32_t cp);

/// The white space of Unicode: U+0009..U+000D, U+001C..U+0020, U+0085, U+00A0, U+1680,
/// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_space(char32_t cp);

/// True when s is empty or made of is_space characters only.
bool is_blank(std::string_view s);

} // namespace vandrel::utf8
