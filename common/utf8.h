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
inline char32_t decode(std::string_view s, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80)
    {
        ++pos;
        return b0;
    }
    std::size_t len;
    char32_t cp;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    else
    {
        ++pos;
        return kReplacement;
    }
    if (pos + len > s.size())
    {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < len; ++i)
    {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
        {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

/// True when s is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid(std::string_view s);

/// Number of code points of well-formed UTF-8.
std::size_t count(std::string_view s);

void append(std::string& out, char32_t cp);

/// The white space of Unicode: U+0009..U+000D, U+001C..U+0020, U+0085, U+00A0, U+1680,
/// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
inline bool is_space(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || cp == 0x85 || cp == 0xA0 ||
           cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

/// s without the is_space characters at either end.
std::string_view trim(std::string_view s);

/// True when s is empty or made of is_space characters only.
bool is_blank(std::string_view s);

} // namespace vandrel::utf8
