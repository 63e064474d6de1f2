#include "common/text_batches.h"

#include "common/utf8.h"

namespace vandrel
{
namespace
{
/// A run of text and the separator after it, with their lengths in code points.
struct Unit
{
    std::string_view text;
    std::string_view separator;
    std::size_t chars;
    std::size_t separator_chars;
};

std::size_t chars_of(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n)
        utf8::decode(s, pos);
    return n;
}

bool is_sentence_end(char32_t cp)
{
    return cp == '.' || cp == '!' || cp == '?' || cp == 0x061F /* ؟ */ || cp == 0x06D4 ||
           cp == 0x3002 || cp == 0x2026;
}

/// Cuts s into units after each position where at(cp) holds and blanks follow; the blanks
/// become the unit's separator.
template <class At> std::vector<Unit> cut(std::string_view s, std::string_view tail, At at)
{
    std::vector<Unit> out;
    std::size_t start = 0, pos = 0;
    while (pos < s.size())
    {
        const char32_t cp = utf8::decode(s, pos);
        if (!at(cp))
            continue;
        std::size_t end = pos;
        std::size_t blanks = pos;
        while (blanks < s.size() && (s[blanks] == ' ' || s[blanks] == '\t'))
            ++blanks;
        if (blanks == pos || blanks == s.size())
            continue;
        const std::string_view text = s.substr(start, end - start);
        const std::string_view sep = s.substr(end, blanks - end);
        out.push_back({text, sep, chars_of(text), sep.size()});
        start = pos = blanks;
    }
    const std::string_view text = s.substr(start);
    out.push_back({text, tail, chars_of(text), chars_of(tail)});
    return out;
}

/// Units of at most max code points: s itself, or s cut at sentence ends, then at blanks,
/// then anywhere.
void units_of(std::string_view s, std::string_view tail, std::size_t max, std::vector<Unit>& out)
{
    if (chars_of(s) <= max)
    {
        out.push_back({s, tail, chars_of(s), chars_of(tail)});
        return;
    }
    for (const auto& at : {+[](char32_t cp) { return is_sentence_end(cp); },
                           +[](char32_t cp) { return cp != ' ' && cp != '\t'; }})
    {
        const std::vector<Unit> parts = cut(s, tail, at);
        if (parts.size() > 1)
        {
            for (const Unit& u : parts)
                units_of(u.text, u.separator, max, out);
            return;
        }
    }
    // One word longer than a request: cut on a character's boundary.
    std::size_t start = 0, pos = 0, n = 0;
    while (pos < s.size())
    {
        utf8::decode(s, pos);
        if (++n == max && pos < s.size())
        {
            out.push_back({s.substr(start, pos - start), {}, n, 0});
            start = pos;
            n = 0;
        }
    }
    out.push_back({s.substr(start), tail, n, chars_of(tail)});
}
} // namespace

std::vector<TextPiece> split_for_requests(std::string_view text, std::size_t max_chars)
{
    if (max_chars == 0)
        max_chars = 1;
    // Lines, each with the run of line breaks after it.
    std::vector<Unit> units;
    for (std::size_t start = 0; start < text.size() || units.empty();)
    {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::size_t next = text.find_first_not_of("\r\n", end);
        if (next == std::string_view::npos)
            next = text.size();
        units_of(text.substr(start, end - start), text.substr(end, next - end), max_chars, units);
        start = next;
        if (start >= text.size())
            break;
    }
    // As many units to a piece as fit, the separators between them inside it.
    std::vector<TextPiece> pieces;
    TextPiece current;
    std::size_t chars = 0;
    bool open = false;
    std::string_view pending; // the separator after the piece's last unit
    for (const Unit& u : units)
    {
        if (open && chars + chars_of(pending) + u.chars <= max_chars)
        {
            current.text.append(pending);
            current.text.append(u.text);
            chars += chars_of(pending) + u.chars;
        }
        else
        {
            if (open)
            {
                current.separator = std::string(pending);
                pieces.push_back(std::move(current));
                current = {};
            }
            current.text = std::string(u.text);
            chars = u.chars;
            open = true;
        }
        pending = u.separator;
    }
    current.separator = std::string(pending);
    pieces.push_back(std::move(current));
    return pieces;
}

std::string join_translations(const std::vector<TextPiece>& pieces,
                              const std::vector<std::string>& translations)
{
    std::string out;
    for (std::size_t i = 0; i < pieces.size() && i < translations.size(); ++i)
        out += translations[i] + pieces[i].separator;
    return out;
}

} // namespace vandrel
