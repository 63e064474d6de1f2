/*
 * Implements the non-inline UTF-8 helpers. is_valid, is_blank and trim all walk the string with
 * the header's decode, so they share its rule that an ill-formed byte yields U+FFFD and moves on
 * by one byte.
 */
#include "common/utf8.h"

namespace vandrel::utf8
{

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
        // Two bytes carry 11 bits: U+00E9 gives C0|3 = C3, then 80|29 = A9.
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

bool is_blank(std::string_view s)
{
    for (std::size_t pos = 0; pos < s.size();)
        if (!is_space(decode(s, pos)))
            return false;
    return true;
}

std::string_view trim(std::string_view s)
{
    std::size_t begin = 0, end = 0;
    for (std::size_t pos = 0; pos < s.size();)
    {
        const std::size_t start = pos;
        if (!is_space(decode(s, pos)))
        {
            // end is still 0 only before the first non-space character, because it is then set
            // past at least one byte; an empty or all-space s leaves begin = end = 0 and yields an
            // empty view.
            if (end == 0)
                begin = start;
            end = pos;
        }
    }
    return s.substr(begin, end - begin);
}

} // namespace vandrel::utf8
