/*
 * Turns a Transcript into export formats: plain spoken text wrapped by wrap_text, a JSON array,
 * and SubRip or WebVTT cues built by one shared cues routine that differs only in the millisecond
 * separator and WebVTT escaping. clean_generated_cues returns a reshaped Transcript rather than
 * text.
 */
#include "formats/subtitle_export.h"

#include "formats/wrap_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace vandrel
{

std::string spoken_text(const Transcript& transcript)
{
    std::string text;
    for (const auto& snippet : transcript)
    {
        if (snippet.text == "[Music]")
            continue;
        text += snippet.text;
        text += ' ';
    }
    return text;
}

std::string subtitle_plain_text(const Transcript& transcript)
{
    return wrap_text(spoken_text(transcript), kSubtitleLineWidth);
}

std::string transcript_to_json(const Transcript& transcript, int indent)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& s : transcript)
        array.push_back({{"text", s.text}, {"start", s.start}, {"duration", s.duration}});
    // ordered_json keeps the keys in insertion order, ensure_ascii false writes non-ASCII
    // characters as UTF-8, and the replace handler substitutes U+FFFD for invalid UTF-8 instead of
    // throwing.
    return array.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace
{
/// "HH:MM:SS,mmm" (or "." before the milliseconds); hours grow past two digits if need be.
std::string cue_time(double seconds, char separator)
{
    // Rounds to whole milliseconds and clamps negative times to zero. 3725.5 s is 3725500 ms,
    // written "01:02:05,500", and 360000 s writes the hours as "100".
    const long long ms = std::max(0LL, std::llround(seconds * 1000));
    char out[48];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld%c%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, separator, ms % 1000);
    return out;
}

/// The cue's lines without the blank ones.
std::string cue_lines(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    // Using <= lets the last piece be read even when text ends in a line feed. Lines holding only
    // blanks, tabs or carriage returns are dropped.
    while (start <= text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            out += (out.empty() ? "" : "\n") + line;
        start = end + 1;
    }
    return out;
}

std::string cues(const Transcript& transcript, char separator, bool vtt, RtlMarks marks)
{
    std::string out;
    std::size_t number = 0;
    for (const auto& s : transcript)
    {
        const std::string text = cue_lines(s.text);
        // A snippet with no text left gets no cue and uses no number, so the numbering has no
        // gaps.
        if (text.empty())
            continue;
        out += std::to_string(++number) + "\n" + cue_time(s.start, separator) + " --> " +
               cue_time(s.start + s.duration, separator) + "\n" +
               rtl_lines(vtt ? escape_vtt(text) : text, marks) + "\n\n";
    }
    return out;
}

} // namespace

std::string escape_vtt(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

std::string transcript_to_srt(const Transcript& transcript, RtlMarks marks)
{
    return cues(transcript, ',', false, marks);
}

std::string transcript_to_vtt(const Transcript& transcript, RtlMarks marks)
{
    return "WEBVTT\n\n" + cues(transcript, '.', true, marks);
}

Transcript clean_generated_cues(const Transcript& transcript)
{
    constexpr double kAppendCue = 0.0105; // the site's 10 ms line-break cues, with rounding
    Transcript out;
    for (const auto& s : transcript)
        if (s.duration > kAppendCue && s.text.find_first_not_of(" \t\r\n") != std::string::npos)
            out.push_back(s);
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].start + out[i].duration > out[i + 1].start)
            out[i].duration = std::max(0.0, out[i + 1].start - out[i].start);
    return out;
}

} // namespace vandrel
