#pragma once
/// The exports of a transcript: whole as JSON, or its spoken text, music cues left out,
/// wrapped into long lines.

#include "formats/transcript.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace vandrel
{

constexpr std::size_t kSubtitleLineWidth = 280;

/// Every snippet's text followed by one blank, except snippets that are exactly "[Music]".
std::string spoken_text(const Transcript& transcript);

/// spoken_text wrapped into lines of kSubtitleLineWidth code points.
std::string subtitle_plain_text(const Transcript& transcript);

/// SubRip: cues numbered from 1, "HH:MM:SS,mmm --> HH:MM:SS,mmm", end = start + duration,
/// times rounded to the millisecond, the cue's lines as they are (blank lines left out, as
/// a blank line ends a cue).
std::string transcript_to_srt(const Transcript& transcript);

/// WebVTT: the "WEBVTT" header, then cues as in SubRip with "." before the milliseconds and
/// the text's "&", "<" and ">" escaped.
std::string transcript_to_vtt(const Transcript& transcript);

/// The export that a file name asks for: SubRip for ".srt", WebVTT for ".vtt" (in any
/// letter case), JSON with an indentation of 2 for any other name.
std::string export_for_file_name(const Transcript& transcript, const std::filesystem::path& path);

/// [{"text": ..., "start": ..., "duration": ...}, ...] with the given indentation; non-ASCII
/// characters written as themselves, numbers in their shortest exact form.
std::string transcript_to_json(const Transcript& transcript, int indent);

} // namespace vandrel
