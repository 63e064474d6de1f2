/*
 * Decodes UTF-8 text one code point at a time to find right-to-left letters and to add or remove
 * bidi control marks. rtl_line rewrites only lines that has_rtl_letter accepts, and it first
 * removes embeddings and leading marks, so running it again on its own output gives the same line.
 * rtl_lines applies it to each piece between line feeds, and without_bidi_marks removes every
 * embedding, override and directional mark.
 */
#include "formats/rtl_marks.h"

#include "common/utf8.h"

namespace vandrel
{
namespace
{
constexpr std::string_view kRle = "\u202B";
constexpr std::string_view kPdf = "\u202C";
constexpr std::string_view kRlm = "\u200F";

/// Bidi class R or AL, by block; the digits (AN, EN) and combining marks (NSM) of the
/// Arabic blocks are left out, as they set no direction.
bool is_rtl_letter(char32_t c)
{
    // The Arabic block is tested on its own because its digits and combining marks are scattered
    // through it and have to be excluded one range at a time.
    if (c >= 0x0600 && c <= 0x06FF)
        return !(c <= 0x0605 || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x0669) ||
                 c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED && c != 0x06E5 && c != 0x06E6) ||
                 (c >= 0x06F0 && c <= 0x06F9));
    return (c >= 0x0590 && c <= 0x05FF &&
            !(c >= 0x0591 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 &&
              c != 0x05C6)) ||
           (c >= 0x0700 && c <= 0x08FF && !(c >= 0x08D3 && c <= 0x08FF)) ||
           (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}
} // namespace

bool has_rtl_letter(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();)
        if (is_rtl_letter(utf8::decode(text, pos)))
            return true;
    return false;
}

std::string rtl_line(std::string_view line, RtlMarks marks)
{
    if (marks == RtlMarks::None || !has_rtl_letter(line))
        return std::string(line);
    // Leading marks are removed both before and after the embedding pass, because a mark can also
    // sit behind a U+202B that gets removed: U+202B U+200F text U+202C comes out as the bare text.
    while (starts_with(line, kRlm))
        line.remove_prefix(kRlm.size());
    std::string bare;
    for (std::size_t pos = 0; pos < line.size();)
    {
        const std::size_t from = pos;
        const char32_t c = utf8::decode(line, pos);
        if (c != 0x202B && c != 0x202C)
            bare.append(line.substr(from, pos - from));
    }
    while (starts_with(bare, kRlm))
        bare.erase(0, kRlm.size());
    if (marks == RtlMarks::Mark)
        return std::string(kRlm) + bare;
    return std::string(kRle) + bare + std::string(kPdf);
}

std::string rtl_lines(std::string_view text, RtlMarks marks)
{
    std::string out;
    // The last piece has no line feed, so npos ends the loop. Text that ends in a line feed gives
    // a final empty piece, which rtl_line returns unchanged, so the trailing line feed is kept.
    for (std::size_t start = 0;;)
    {
        const std::size_t end = text.find('\n', start);
        out += rtl_line(text.substr(start, end - start), marks);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::string without_bidi_marks(std::string_view text)
{
    std::string out;
    for (std::size_t pos = 0; pos < text.size();)
    {
        const std::size_t from = pos;
        const char32_t c = utf8::decode(text, pos);
        if (!(c >= 0x202A && c <= 0x202E) && c != 0x200E && c != 0x200F)
            out.append(text.substr(from, pos - from));
    }
    return out;
}

} // namespace vandrel
