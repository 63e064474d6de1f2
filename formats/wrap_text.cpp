#include "formats/wrap_text.h"

#include "common/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace vandrel
{
namespace
{
struct CodeRange
{
    char32_t first;
    char32_t last;
};
#include "formats/unicode_classes.inc"

template <std::size_t N> bool in_ranges(const CodeRange (&table)[N], char32_t cp)
{
    const auto it = std::upper_bound(std::begin(table), std::end(table), cp,
                                     [](char32_t c, const CodeRange& r) { return c < r.first; });
    return it != std::begin(table) && cp <= std::prev(it)->last;
}

/// A letter or digit of any script, or the underscore.
bool is_word(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
               cp == '_';
    return in_ranges(kWordRanges, cp);
}

/// A word character that is not a decimal digit.
bool is_letter(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_';
    return is_word(cp) && !in_ranges(kDecimalRanges, cp);
}

/// A character after which a run of two or more hyphens stands on its own.
bool is_dash_lead(char32_t cp)
{
    return is_word(cp) || cp == '!' || cp == '"' || cp == '\'' || cp == '&' || cp == '.' ||
           cp == ',' || cp == '?';
}

constexpr char32_t kNone = 0xFFFFFFFF;

inline bool continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// Length of the well-formed multi-byte character at pos, or 0.
inline std::size_t multibyte_length(std::string_view in, std::size_t pos)
{
    std::size_t next = pos;
    const char32_t cp = utf8::decode(in, next);
    return cp == utf8::kReplacement && next - pos == 1 ? 0 : next - pos;
}

/// Tabs expanded to columns of 8 (counted afresh after LF and CR); LF, VT, FF and CR become
/// blanks; ill-formed UTF-8 becomes U+FFFD.
std::string munge(std::string_view in)
{
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    std::size_t column = 0;
    for (std::size_t pos = 0; pos < in.size();)
    {
        // Copy runs of printable ASCII and well-formed characters whole.
        std::size_t run = pos;
        while (run < in.size())
        {
            const unsigned char b = static_cast<unsigned char>(in[run]);
            if (b >= 0x20 && b < 0x80)
            {
                ++run;
                ++column;
                continue;
            }
            const std::size_t n = b >= 0x80 ? multibyte_length(in, run) : 0;
            if (n == 0)
                break;
            run += n;
            ++column;
        }
        out.append(in.data() + pos, run - pos);
        pos = run;
        if (pos >= in.size())
            break;
        switch (in[pos])
        {
        case '\t':
        {
            const std::size_t n = 8 - column % 8;
            out.append(n, ' ');
            column += n;
            break;
        }
        case '\n':
        case '\r':
            out += ' ';
            column = 0;
            break;
        case '\v':
        case '\f':
            out += ' ';
            ++column;
            break;
        default:
            if (static_cast<unsigned char>(in[pos]) < 0x80)
                out += in[pos]; // another control character
            else
                utf8::append(out, utf8::kReplacement);
            ++column;
        }
        ++pos;
    }
    return out;
}

/// True when the text holds a tab or ill-formed UTF-8, which change its length when munged.
/// Notes where LF, VT, FF and CR stand, since they are written as blanks.
bool needs_munging(std::string_view in, std::vector<std::size_t>& breaks)
{
    const std::size_t n = in.size();
    for (std::size_t pos = 0; pos < n;)
    {
        // Eight bytes at a time while they are printable ASCII.
        while (pos + 8 <= n)
        {
            std::uint64_t w;
            std::memcpy(&w, in.data() + pos, 8);
            constexpr std::uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
            if (((w | (w - kLow * 0x20)) & kHigh) != 0) // a byte >= 0x80 or < 0x20
                break;
            pos += 8;
        }
        if (pos >= n)
            break;
        const unsigned char b = static_cast<unsigned char>(in[pos]);
        if (b >= 0x20 && b < 0x80)
        {
            ++pos;
            continue;
        }
        if (b < 0x20)
        {
            if (b == '\t')
                return true;
            if (b >= '\n' && b <= '\r')
                breaks.push_back(pos);
            ++pos;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && pos + 1 < n && continuation(in[pos + 1]))
        {
            pos += 2;
            continue;
        }
        const std::size_t len = multibyte_length(in, pos);
        if (len == 0)
            return true;
        pos += len;
    }
    return false;
}

/// Bytes that are blanks once munged: the blank, LF, VT, FF and CR.
inline bool is_blank(char c)
{
    return c == ' ' || (c >= '\n' && c <= '\r');
}

/// Bytes that can end a word: blanks and the hyphen.
struct StopBytes
{
    bool table[256] = {};
    StopBytes()
    {
        for (const char c : {' ', '\n', '\v', '\f', '\r', '-'})
            table[static_cast<unsigned char>(c)] = true;
    }
};
const StopBytes kStops;

struct Piece
{
    std::size_t begin = 0; ///< byte offsets into the munged text
    std::size_t end = 0;
    std::size_t length = 0;         ///< in code points
    std::size_t last_solid_end = 0; ///< end of its last non-white-space character
    bool white() const { return last_solid_end <= begin; }
};

/// Cuts the munged text into pieces, one at a time.
class Pieces
{
public:
    explicit Pieces(std::string_view text) : s_(text) {}

    bool next(Piece& piece)
    {
        const std::size_t n = s_.size();
        if (pos_ >= n)
            return false;
        const std::size_t start = pos_;
        if (is_blank(s_[pos_]))
        {
            while (pos_ < n && is_blank(s_[pos_]))
                ++pos_;
            piece.begin = start;
            piece.end = pos_;
            piece.length = pos_ - start;
            piece.last_solid_end = start;
            return true;
        }
        ascii_ = true;
        if (!dash_piece())
            word();
        piece.begin = start;
        piece.end = pos_;
        if (ascii_)
        {
            piece.length = pos_ - start;
        }
        else
        {
            piece.length = 0;
            for (std::size_t p = start; p < pos_; ++p)
                piece.length += !continuation(s_[p]);
        }
        // The last non-white-space character is nearly always the last character.
        piece.last_solid_end = start;
        for (std::size_t e = pos_; e > start;)
        {
            std::size_t b = e - 1;
            while (b > start && continuation(s_[b]))
                --b;
            if (!utf8::is_space(at(b)))
            {
                piece.last_solid_end = e;
                break;
            }
            e = b;
        }
        return true;
    }

private:
    char32_t at(std::size_t pos) const
    {
        if (pos >= s_.size())
            return kNone;
        const unsigned char b = static_cast<unsigned char>(s_[pos]);
        return b < 0x80 ? b : utf8::decode(s_, pos);
    }
    std::size_t after(std::size_t pos) const
    {
        ++pos;
        while (pos < s_.size() && continuation(s_[pos]))
            ++pos;
        return pos;
    }
    /// The character ending n characters before pos (n = 1: the one just before).
    char32_t back(std::size_t pos, int n) const
    {
        for (int i = 0; i < n; ++i)
        {
            if (pos == 0)
                return kNone;
            do
                --pos;
            while (pos > 0 && continuation(s_[pos]));
        }
        return at(pos);
    }

    /// True when a run of two or more hyphens starts at pos and a word character follows.
    bool dashes_then_word(std::size_t pos)
    {
        if (pos < run_begin_ || pos >= run_end_)
        {
            if (s_[pos] != '-')
                return false;
            run_begin_ = pos;
            run_end_ = pos;
            while (run_end_ < s_.size() && s_[run_end_] == '-')
                ++run_end_;
            word_after_run_ = is_word(at(run_end_));
        }
        return run_end_ - pos >= 2 && word_after_run_;
    }

    /// A run of hyphens after a word character or punctuation, before a word character.
    bool dash_piece()
    {
        if (pos_ == 0 || s_[pos_] != '-' || !is_dash_lead(back(pos_, 1)) || !dashes_then_word(pos_))
            return false;
        pos_ = run_end_;
        return true;
    }

    /// The shortest run of non-blanks that ends a word: before a blank or the end, after a
    /// hyphen that may break, or before a breaking run of hyphens.
    void word()
    {
        const std::size_t n = s_.size();
        std::size_t j = after(pos_);
        if (j - pos_ > 1)
            ascii_ = false;
        for (;;)
        {
            // Only a blank or a hyphen can end a word; neither occurs inside a multi-byte
            // character, so the bytes between can be skipped whole.
            unsigned char high = 0;
            while (j < n && !kStops.table[static_cast<unsigned char>(s_[j])])
                high |= static_cast<unsigned char>(s_[j++]);
            if (high & 0x80)
                ascii_ = false;
            if (j >= n || is_blank(s_[j]))
                break;
            if (hyphen_breaks(j))
            {
                ++j;
                break;
            }
            if (is_dash_lead(back(j, 1)) && dashes_then_word(j))
                break;
            ++j;
        }
        pos_ = j;
    }

    /// Whether a line may end right after the hyphen at j: two letters (or letter, hyphen,
    /// letter) before it, and a letter, at most one hyphen and a letter after it.
    bool hyphen_breaks(std::size_t j) const
    {
        const char32_t b1 = back(j, 1), b2 = back(j, 2);
        const bool before_ok = (is_letter(b1) && is_letter(b2)) ||
                               (is_letter(b1) && b2 == '-' && is_letter(back(j, 3)));
        if (!before_ok)
            return false;
        std::size_t k = j + 1;
        if (!is_letter(at(k)))
            return false;
        k = after(k);
        if (at(k) == '-' && is_letter(at(k + 1)))
            return true;
        return is_letter(at(k));
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::size_t run_begin_ = 0, run_end_ = 0;
    bool word_after_run_ = false;
    bool ascii_ = true; ///< the piece being cut holds ASCII only
};
} // namespace

std::string wrap_text(std::string_view input, std::size_t width)
{
    width = std::max<std::size_t>(width, 1);
    // Line breaks keep their length as blanks, so the text is copied only for tabs and
    // ill-formed bytes; otherwise they are turned into blanks as lines are written.
    std::string munged;
    std::string_view text = input;
    std::vector<std::size_t> breaks;
    if (needs_munging(input, breaks))
    {
        munged = munge(input);
        text = munged;
        breaks.clear();
    }
    std::size_t next_break = 0;
    Pieces pieces(text);
    std::string out;
    out.reserve(text.size() + text.size() / width + 1);
    bool wrote_line = false;

    Piece next;
    bool have_next = pieces.next(next);
    const auto take = [&] { have_next = pieces.next(next); };

    while (have_next)
    {
        // The pieces of a line are contiguous in the text: keep its range and its last piece.
        std::size_t line_begin = 0, line_end = 0, before_last = 0, length = 0, count = 0;
        bool last_white = false;
        const auto push = [&](const Piece& p)
        {
            if (count++ == 0)
                line_begin = p.begin;
            before_last = line_end;
            line_end = p.end;
            last_white = p.white();
            length += p.length;
        };

        if (wrote_line && next.white())
            take();
        while (have_next && length + next.length <= width)
        {
            push(next);
            take();
        }
        if (have_next && next.length > width && length < width)
        {
            // Fill the line with the start of the over-long piece, cut after its last hyphen
            // within the room if one follows a non-hyphen.
            const std::size_t room = width - length;
            std::size_t cut = next.begin, cut_chars = 0;
            std::size_t hyphen_cut = 0, hyphen_chars = 0;
            std::size_t solid_end = next.begin, solid_end_at_hyphen = next.begin;
            bool solid_before = false;
            for (std::size_t p = next.begin; cut_chars < room;)
            {
                const char32_t cp = utf8::decode(text, p);
                ++cut_chars;
                if (!utf8::is_space(cp))
                    solid_end = p;
                if (cp == '-' && cut_chars > 1 && solid_before)
                    hyphen_cut = p, hyphen_chars = cut_chars, solid_end_at_hyphen = solid_end;
                if (cp != '-')
                    solid_before = true;
                cut = p;
            }
            if (hyphen_cut != 0)
                cut = hyphen_cut, cut_chars = hyphen_chars, solid_end = solid_end_at_hyphen;
            Piece head = next;
            head.end = cut;
            head.length = cut_chars;
            head.last_solid_end = solid_end;
            push(head);
            next.begin = cut;
            next.length -= cut_chars;
        }
        if (count > 0 && last_white)
        {
            line_end = before_last;
            --count;
        }
        if (count == 0)
            continue;
        if (wrote_line)
            out += '\n';
        const std::size_t from = out.size();
        out.append(text.data() + line_begin, line_end - line_begin);
        while (next_break < breaks.size() && breaks[next_break] < line_begin)
            ++next_break;
        for (; next_break < breaks.size() && breaks[next_break] < line_end; ++next_break)
            out[from + breaks[next_break] - line_begin] = ' ';
        wrote_line = true;
    }
    return out;
}

} // namespace vandrel
