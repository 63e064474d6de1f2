/*
 * UTF-8 helpers working on raw byte strings. decode reads one code point and advances past it, and
 * gives U+FFFD one byte at a time for ill-formed input. is_valid and is_blank walk a string with
 * decode, count counts lead bytes, and append encodes one code point.
 */
#include "programs/utf8.h"

namespace vandrel::utf8
{

char32_t decode(std::string_view s, std::size_t& pos)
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
    // C0 and C1 could only start overlong forms and F5..FF only values past U+10FFFF, so they fall
    // to the error branch with the lone continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        // The mask keeps the lead byte's payload bits; min is the smallest value that needs this
        // length, so E0 80 80, which decodes to 0, is rejected below as overlong.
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
    // A sequence cut short by the end of the string.
    if (pos + len > s.size())
    {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < len; ++i)
    {
        const unsigned char b = byte(pos + i);
        // Every continuation byte must have the form 10xxxxxx.
        if ((b & 0xC0) != 0x80)
        {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values past U+10FFFF (F4 90 80 80 gives 0x110000) and surrogates (ED
    // A0 80 gives U+D800).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return kReplacement;
    }
    pos += len;
    return cp;
}

bool is_valid(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();)
    {
        const std::size_t start = pos;
        if (decode(s, pos) == kReplacement && pos - start != 3)
            return false; // a decoded U+FFFD is three bytes long; a failure advances by one
    }
    return true;
}

std::size_t count(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void append(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        // U+0645 gives 0xC0|0x19 = D9, then 0x80|0x05 = 85.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_space(char32_t cp)
{
    return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20) || cp == 0x85 || cp == 0xA0 ||
           cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

bool is_blank(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();)
        if (!is_space(decode(s, pos)))
            return false;
    return true;
}

} // namespace vandrel::utf8
