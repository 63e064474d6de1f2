/*
 * Splits a subtitle file into lines and then into blocks separated by blank lines, finding each
 * cue by a timing line that a small scanner checks. Everything except the cue text is kept
 * verbatim in a block's head, so write_subtitles gives it back unchanged. For translation,
 * cue_words peels the tags off each cue line, joins what is left into one normalized string, and
 * notes whether inner tags were lost. cue_lines_of then spreads the translation over the original
 * number of lines with balanced and puts the outer tags back.
 */
#include "formats/subtitle_document.h"

#include "common/utf8.h"
#include "formats/file_text.h"
#include "formats/subtitle_export.h"

#include <algorithm>
#include <cctype>

namespace vandrel
{
namespace
{
bool blank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

std::vector<std::string> lines_of(std::string_view text)
{
    // Drops the byte-order mark so that it cannot become part of the first line and fail the
    // WEBVTT check.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string normal = normalize_line_ends(text);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < normal.size();)
    {
        std::size_t end = normal.find('\n', start);
        if (end == std::string::npos)
            end = normal.size();
        lines.push_back(normal.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// A cursor over one line, for the timing line's small grammar.
struct Scan
{
    std::string_view s;
    std::size_t pos = 0;

    std::size_t digits(std::size_t most = std::string_view::npos)
    {
        std::size_t n = 0;
        while (pos < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[pos])))
            ++pos, ++n;
        return n;
    }
    bool take(char c)
    {
        if (pos >= s.size() || s[pos] != c)
            return false;
        ++pos;
        return true;
    }
    std::size_t blanks()
    {
        std::size_t n = 0;
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos, ++n;
        return n;
    }
    bool at_end_or_blank() const { return pos == s.size() || s[pos] == ' ' || s[pos] == '\t'; }
};

/// SubRip's players take "." for "," and one to three digits of milliseconds, hours of any
/// length; WebVTT's hours are optional, and its minutes, seconds and milliseconds have two,
/// two and three digits.
bool time_at(Scan& in, SubtitleSyntax syntax)
{
    // SubRip: hours need at least one digit, minutes and seconds one or two, and milliseconds one
    // to three, so "1:2:3.4" passes.
    if (syntax == SubtitleSyntax::SubRip)
    {
        if (!in.digits() || !in.take(':'))
            return false;
        const std::size_t m = in.digits(2);
        if (!m || !in.take(':'))
            return false;
        const std::size_t sec = in.digits(2);
        return sec && (in.take(',') || in.take('.')) && in.digits(3);
    }
    // WebVTT: the first field, hours or minutes, needs two or more digits. Each later field is
    // read with a cap one above its size, so a field that is too long fails the exact count
    // instead of leaving a digit behind. "01:02.345" passes as minutes and seconds; "1:02:03.456"
    // fails on its first field.
    const std::size_t first = in.digits();
    if (first < 2 || !in.take(':'))
        return false;
    if (in.digits(3) != 2)
        return false;
    if (in.take(':') && in.digits(3) != 2)
        return false;
    return in.take('.') && in.digits(4) == 3;
}

bool is_timing(const std::string& line, SubtitleSyntax syntax)
{
    Scan in{line};
    const bool vtt = syntax == SubtitleSyntax::WebVtt;
    // SubRip allows blanks before the first time. WebVTT needs a blank on each side of the arrow,
    // so "00:00:01,000-->00:00:02,000" is a timing in SubRip only.
    if (!vtt)
        in.blanks();
    if (!time_at(in, syntax))
        return false;
    if (in.blanks() == 0 && vtt)
        return false;
    if (!(in.take('-') && in.take('-') && in.take('>')))
        return false;
    if (in.blanks() == 0 && vtt)
        return false;
    return time_at(in, syntax) && in.at_end_or_blank();
}

// Matches word only as the whole first token: "NOTEBOOK" is no NOTE block, but "NOTE" and "NOTE
// text" are.
bool starts_word(const std::string& line, const char* word)
{
    const std::size_t n = std::char_traits<char>::length(word);
    return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == '\t');
}

std::string joined(const std::vector<std::string>& lines, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i > from ? "\n" : "") + lines[i];
    return out;
}

/// The length of the tag that starts text at pos, or 0: "<i>", "</font>", "<c.red>",
/// WebVTT's "<00:01.000>", or an override block "{\an8}".
std::size_t tag_at(std::string_view text, std::size_t pos)
{
    if (text[pos] == '{' && pos + 1 < text.size() && text[pos + 1] == '\\')
    {
        const std::size_t end = text.find('}', pos);
        return end == std::string_view::npos ? 0 : end + 1 - pos;
    }
    // A "<" is a tag only when a letter, "/" or digit follows it, so "a < b" stays text. The tag
    // ends at the first ">", and a tag that is never closed counts as text.
    if (text[pos] != '<' || pos + 1 >= text.size())
        return 0;
    const char next = text[pos + 1];
    if (!(std::isalpha(static_cast<unsigned char>(next)) || next == '/' ||
          std::isdigit(static_cast<unsigned char>(next))))
        return 0;
    const std::size_t end = text.find('>', pos);
    return end == std::string_view::npos ? 0 : end + 1 - pos;
}

struct Peeled
{
    std::string lead, middle, trail;
    std::vector<std::string> inner; ///< tags inside middle, removed from it
};

// Splits a line into a leading run of tags and spaces, a trailing run of tags, the text between
// with its tags lifted out into inner, and those inner tags. For example, "<i>Hello
// <b>you</b></i>" gives lead "<i>", trail "</b></i>", middle "Hello you" and inner {"<b>"}.
Peeled peel(const std::string& line)
{
    Peeled p;
    std::size_t pos = 0;
    while (pos < line.size())
    {
        const std::size_t n = tag_at(line, pos);
        if (n == 0 && line[pos] != ' ')
            break;
        p.lead += line.substr(pos, std::max<std::size_t>(n, 1));
        pos += std::max<std::size_t>(n, 1);
    }
    std::string rest = line.substr(pos);
    // Tags at the end: taken from the back, one whole tag at a time.
    for (;;)
    {
        // The rightmost tag that ends exactly at rest's end moves to the front of trail, which
        // keeps the line's order, and the spaces before it are dropped.
        std::size_t last = std::string::npos;
        for (std::size_t i = 0; i < rest.size(); ++i)
            if (const std::size_t n = tag_at(rest, i); n && i + n == rest.size())
                last = i;
        if (last == std::string::npos)
            break;
        p.trail = rest.substr(last) + p.trail;
        rest.erase(last);
        while (!rest.empty() && rest.back() == ' ')
            rest.pop_back();
    }
    for (std::size_t i = 0; i < rest.size();)
        if (const std::size_t n = tag_at(rest, i))
        {
            p.inner.push_back(rest.substr(i, n));
            i += n;
        }
        else
            p.middle += rest[i++];
    while (!p.lead.empty() && p.lead.back() == ' ')
        p.lead.pop_back();
    return p;
}

std::string decode_entities(const std::string& text)
{
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&amp;", "&"},  {"&lt;", "<"},       {"&gt;", ">"},
        {"&nbsp;", " "}, {"&lrm;", "\u200E"}, {"&rlm;", "\u200F"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        bool matched = false;
        if (text[i] == '&')
            for (const auto& [name, value] : kEntities)
                if (text.compare(i, std::char_traits<char>::length(name), name) == 0)
                {
                    out += value;
                    i += std::char_traits<char>::length(name);
                    matched = true;
                    break;
                }
        if (!matched)
            out += text[i++];
    }
    return out;
}

/// The words split into count lines of near equal length, at blanks.
std::vector<std::string> balanced(const std::string& text, std::size_t count)
{
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();)
    {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // count is clamped to between one and the number of words. No line is ever empty unless there
    // are no words, and then a single empty line comes back.
    count = std::max<std::size_t>(1, std::min(count, words.size()));
    const auto length = [](const std::string& s) { return utf8::count(s); };
    std::size_t total = 0;
    for (const auto& w : words)
        total += length(w) + 1;
    std::vector<std::string> lines(1);
    std::size_t used = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::size_t left_words = words.size() - i;
        const std::size_t left_lines = count - lines.size();
        // A new line starts when the words placed so far reach this line's share of the total and
        // the current line is not empty, or when no more words remain than lines, so that every
        // line gets a word. Example: "aa bb cc dd" into 2 lines has total 12; after "aa bb", used
        // is 6 and 6*2 >= 12*1, so "cc" opens the second line, giving "aa bb" and "cc dd".
        const bool full = used * count >= total * lines.size() && !lines.back().empty();
        if (left_lines > 0 && (full || left_words <= left_lines))
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + words[i];
        used += length(words[i]) + 1;
    }
    return lines;
}
} // namespace

std::optional<SubtitleSyntax> subtitle_syntax(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".srt")
        return SubtitleSyntax::SubRip;
    if (ext == ".vtt")
        return SubtitleSyntax::WebVtt;
    return std::nullopt;
}

SubtitleDocument parse_subtitles(std::string_view text, SubtitleSyntax syntax)
{
    const std::vector<std::string> lines = lines_of(text);
    SubtitleDocument doc;
    doc.syntax = syntax;
    std::size_t i = 0;
    const auto skip_blank = [&]
    {
        while (i < lines.size() && blank(lines[i]))
            ++i;
    };
    const auto block_end = [&](std::size_t from)
    {
        while (from < lines.size() && !blank(lines[from]))
            ++from;
        return from;
    };
    if (syntax == SubtitleSyntax::WebVtt)
    {
        if (lines.empty() || !starts_word(lines[0], "WEBVTT"))
            throw SubtitleSyntaxError(1, "a WebVTT file begins with \"WEBVTT\"");
        const std::size_t end = block_end(0);
        doc.blocks.push_back({joined(lines, 0, end), false, {}});
        i = end;
    }
    for (skip_blank(); i < lines.size(); skip_blank())
    {
        const std::size_t end = block_end(i);
        // NOTE, STYLE and REGION are recognized only in WebVTT and only as a block's first word.
        // In SubRip such a block goes on to the cue checks.
        if (syntax == SubtitleSyntax::WebVtt &&
            (starts_word(lines[i], "NOTE") || starts_word(lines[i], "STYLE") ||
             starts_word(lines[i], "REGION")))
        {
            doc.blocks.push_back({joined(lines, i, end), false, {}});
            i = end;
            continue;
        }
        std::size_t timing = i;
        if (!is_timing(lines[i], syntax))
        {
            // A cue may start with its number (SubRip) or identifier (WebVTT); the time must
            // follow, on the line that is told when it does not.
            const bool number = lines[i].find_first_not_of("0123456789 ") == std::string::npos;
            // SubRip accepts only a line of digits and spaces before the timing, while WebVTT
            // accepts any line without an arrow. A line that holds an arrow but failed is_timing
            // is treated as a broken timing, not as an identifier.
            const bool named = (syntax == SubtitleSyntax::WebVtt || number) &&
                               lines[i].find("-->") == std::string::npos;
            if (!named || i + 1 >= end || !is_timing(lines[i + 1], syntax))
                throw SubtitleSyntaxError(named && i + 1 < end ? i + 2 : i + 1,
                                          "a cue's time (\"00:00:01,000 --> 00:00:02,000\") "
                                          "was expected");
            timing = i + 1;
        }
        SubtitleBlock cue{joined(lines, i, timing + 1), true, {}};
        cue.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(timing + 1),
                         lines.begin() + static_cast<std::ptrdiff_t>(end));
        doc.blocks.push_back(std::move(cue));
        i = end;
    }
    return doc;
}

// Each block, the header included, ends with a blank line, and every line ends in a line feed
// whatever the input used. Only cue text goes through rtl_line, so heads are never marked.
std::string write_subtitles(const SubtitleDocument& document, RtlMarks marks)
{
    std::string out;
    for (const auto& block : document.blocks)
    {
        out += block.head + "\n";
        for (const auto& line : block.lines)
            out += rtl_line(line, marks) + "\n";
        out += "\n";
    }
    return out;
}

CueWords cue_words(const std::vector<std::string>& lines, SubtitleSyntax syntax)
{
    CueWords out;
    std::vector<Peeled> peeled;
    for (const auto& line : lines)
        peeled.push_back(peel(line));
    if (peeled.empty())
        return out;
    out.before = peeled.front().lead;
    out.after = peeled.back().trail;
    // The same tags repeated on each line ("<i>…</i>" a line) style the whole cue: they go
    // around the translation. Any other tag cannot be placed in another language's words.
    const auto kept = [&](const std::string& tags)
    {
        // A run of tags is kept when, after one copy of before and one of after are cut out, each
        // remaining tag also occurs in before or after and only spaces lie between the tags. With
        // before "<i>" and after "</i>", a line whose trail is "</i>" passes and one whose trail
        // is "</b>" does not.
        std::string rest = tags;
        for (const std::string* known : {&out.before, &out.after})
            if (!known->empty() && rest.find(*known) != std::string::npos)
                rest.erase(rest.find(*known), known->size());
        for (std::size_t i = 0; i < rest.size();)
            if (const std::size_t n = tag_at(rest, i))
            {
                const std::string tag = rest.substr(i, n);
                if (out.before.find(tag) == std::string::npos &&
                    out.after.find(tag) == std::string::npos)
                    return false;
                i += n;
            }
            else if (rest[i] == ' ')
                ++i;
            else
                return false;
        return true;
    };
    std::string words;
    for (std::size_t k = 0; k < peeled.size(); ++k)
    {
        const Peeled& p = peeled[k];
        // The first line's lead and the last line's trail are before and after themselves, so they
        // need no check. Any inner tag sets dropped_tags.
        if ((k > 0 && !kept(p.lead)) || (k + 1 < peeled.size() && !kept(p.trail)) ||
            !p.inner.empty())
            out.dropped_tags = true;
        words += (words.empty() ? "" : " ") + p.middle;
    }
    if (syntax == SubtitleSyntax::WebVtt)
        words = decode_entities(words);
    words = without_bidi_marks(words);
    // Tabs become blanks, and leading blanks and runs of blanks collapse, so " a\t\tb" becomes "a
    // b". A blank left at the end is trimmed below.
    for (const char c : words)
        if (!(c == ' ' || c == '\t') || (!out.words.empty() && out.words.back() != ' '))
            out.words += c == '\t' ? ' ' : c;
    while (!out.words.empty() && out.words.back() == ' ')
        out.words.pop_back();
    return out;
}

std::vector<std::string> cue_lines_of(const CueWords& original, const std::string& translation,
                                      std::size_t line_count, SubtitleSyntax syntax)
{
    // Each line-break character, "\r" included, becomes a blank, so CRLF gives two blanks.
    // balanced skips the empty words between them, so the number of lines depends on line_count
    // alone.
    std::string text;
    for (const char c : translation)
        if (c != '\n' && c != '\r')
            text += c;
        else
            text += ' ';
    std::vector<std::string> lines = balanced(without_bidi_marks(text), line_count);
    for (auto& line : lines)
        if (syntax == SubtitleSyntax::WebVtt)
            line = escape_vtt(line);
    lines.front() = original.before + lines.front();
    lines.back() += original.after;
    return lines;
}

} // namespace vandrel
