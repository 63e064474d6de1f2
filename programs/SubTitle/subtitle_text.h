#pragma once
/// The plain-text export of a transcript: its spoken text, music cues left out, wrapped.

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

} // namespace vandrel
