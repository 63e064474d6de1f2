/*
 * Builds the plain-text export: the snippets' text joined by blanks, music cues dropped, then
 * wrapped at kSubtitleLineWidth.
 */
#include "programs/SubTitle/subtitle_text.h"

#include "programs/SubTitle/wrap_text.h"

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
        // Every kept snippet, the last one included, gets a trailing blank, so "a" and "b" give "a
        // b ".
        text += ' ';
    }
    return text;
}

std::string subtitle_plain_text(const Transcript& transcript)
{
    return wrap_text(spoken_text(transcript), kSubtitleLineWidth);
}

} // namespace vandrel
