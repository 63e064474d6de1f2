#pragma once
/// The exports of a transcript: whole as JSON, or its spoken text, music cues left out,
/// wrapped into long lines.

#include "net/transcript_parse.h"

#include <cstddef>
#include <string>

namespace vandrel
{

constexpr std::size_t kSubtitleLineWidth = 280;

/// Every snippet's text followed by one blank, except snippets that are exactly "[Music]".
std::string spoken_text(const Transcript& transcript);

/// spoken_text wrapped into lines of kSubtitleLineWidth code points.
std::string subtitle_plain_text(const Transcript& transcript);

/// [{"text": ..., "start": ..., "duration": ...}, ...] with the given indentation; non-ASCII
/// characters written as themselves, numbers in their shortest exact form.
std::string transcript_to_json(const Transcript& transcript, int indent);

} // namespace vandrel
