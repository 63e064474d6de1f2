/*
 * Prepares transcripts for the translation service and builds results from its answers: cues are
 * flattened to single lines, grouped into batches by character count, and each batch's answer is
 * split back into lines. The builders then pair the i-th translation with the i-th cue, so
 * translations must come in cue order.
 */
#include "formats/cue_batches.h"

#include "common/utf8.h"
#include "formats/subtitle_export.h"

#include <nlohmann/json.hpp>

namespace vandrel
{

std::string cue_line(const std::string& text)
{
    std::string line = text;
    // Works byte by byte, so a CR LF pair becomes two blanks: "a\r\nb" gives "a  b".
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

std::vector<std::pair<std::size_t, std::size_t>> batch_cues(const std::vector<std::string>& lines,
                                                            std::size_t max_chars)
{
    std::vector<std::pair<std::size_t, std::size_t>> batches;
    std::size_t first = 0, chars = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // Invalid UTF-8 falls back to its byte length, which is never less than what count would
        // give.
        const std::size_t n = utf8::is_valid(lines[i]) ? utf8::count(lines[i]) : lines[i].size();
        // One more line costs its characters and the line break before it.
        if (i > first && chars + 1 + n > max_chars)
        {
            // With max_chars 10 and three lines of 4 characters: 4, then 4+1+4 = 9, then 9+1+4 =
            // 14 > 10 closes [0, 2) and opens [2, 3). The i > first test keeps an oversized line
            // alone rather than making an empty batch.
            batches.emplace_back(first, i);
            first = i;
            chars = 0;
        }
        chars += (i > first ? 1 : 0) + n;
    }
    if (first < lines.size())
        batches.emplace_back(first, lines.size());
    return batches;
}

std::vector<std::string> answer_lines(const std::string& answer)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets a final empty piece be seen: "a\nb\n" gives {"a", "b"}, "a\n\n" gives {"a", ""},
    // and "" gives {""}.
    while (start <= answer.size())
    {
        std::size_t end = answer.find('\n', start);
        if (end == std::string::npos)
            end = answer.size();
        std::string line = answer.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (end == answer.size() && line.empty() && !out.empty())
            break; // the line break after the last line
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

Transcript translated_transcript(const Transcript& transcript,
                                 const std::vector<std::string>& translations)
{
    Transcript out = transcript;
    // Stops at the shorter list, so cues past the last translation keep their own text.
    for (std::size_t i = 0; i < out.size() && i < translations.size(); ++i)
        out[i].text = translations[i];
    return out;
}

Transcript bilingual_transcript(const Transcript& transcript,
                                const std::vector<std::string>& translations)
{
    Transcript out = transcript;
    for (std::size_t i = 0; i < out.size() && i < translations.size(); ++i)
        out[i].text += "\n" + translations[i];
    return out;
}

std::string bilingual_plain_text(const Transcript& transcript,
                                 const std::vector<std::string>& translations)
{
    return subtitle_plain_text(transcript) + "\n\n" +
           subtitle_plain_text(translated_transcript(transcript, translations));
}

std::string bilingual_json(const Transcript& transcript,
                           const std::vector<std::string>& translations, int indent)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < transcript.size(); ++i)
    {
        const Snippet& s = transcript[i];
        array.push_back({{"text", s.text},
                         {"start", s.start},
                         {"duration", s.duration},
                         {"translation", i < translations.size() ? translations[i] : ""}});
    }
    // ordered_json keeps the four keys in this order, and the replace handler writes U+FFFD for
    // invalid UTF-8 instead of throwing; a missing translation is written as "".
    return array.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vandrel
