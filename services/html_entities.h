#pragma once
/// Decoding of HTML character references: named, decimal and hexadecimal.

#include <string>
#include <string_view>

namespace vandrel
{

/// Text with each character reference replaced by its character; unknown references stay.
std::string html_unescape(std::string_view text);

} // namespace vandrel
