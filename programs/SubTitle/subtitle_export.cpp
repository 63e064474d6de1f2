/*
 * Builds the two exports of a transcript. spoken_text joins the snippets' text,
 * subtitle_plain_text passes that to wrap_text at kSubtitleLineWidth, and transcript_to_json
 * writes every snippet with its timing.
 */
#include "programs/SubTitle/subtitle_export.h"

#include "programs/SubTitle/wrap_text.h"

#include <nlohmann/json.hpp>

namespace vandrel
{

std::string spoken_text(const Transcript& transcript)
{
    std::string text;
    for (const auto& snippet : transcript)
    {
        // Only an exact match is dropped: "[Music] la la" or "[music]" stays in.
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
    // replace swaps invalid UTF-8 for U+FFFD instead of throwing; with false, non-ASCII characters
    // are not escaped.
    return array.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vandrel
