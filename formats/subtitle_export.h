#pragma once
/// The exports of a transcript: whole as JSON, or its spoken text, music cues left out,
/// wrapped into long lines.

#include "formats/rtl_marks.h"
#include "formats/transcript.h"

#include <cstddef>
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
/// a blank line ends a cue) with the right-to-left marks of marks.
std::string transcript_to_srt(const Transcript& transcript, RtlMarks marks = RtlMarks::Embedding);

/// WebVTT: the "WEBVTT" header, then cues as in SubRip with "." before the milliseconds and
/// the text's "&", "<" and ">" escaped.
std::string transcript_to_vtt(const Transcript& transcript, RtlMarks marks = RtlMarks::Embedding);

/// WebVTT's text with "&", "<" and ">" escaped.
std::string escape_vtt(const std::string& text);

/// A generated track's cues as players should show them. The site's cues roll: each lasts
/// until the next-but-one begins, so a player shows every line twice. Cues of white space
/// only and the site's tiny append cues (10 ms or less) are dropped, and each cue ends at
/// the latest when the next begins; the last keeps its duration.
Transcript clean_generated_cues(const Transcript& transcript);

/// [{"text": ..., "start": ..., "duration": ...}, ...] with the given indentation; non-ASCII
/// characters written as themselves, numbers in their shortest exact form.
std::string transcript_to_json(const Transcript& transcript, int indent);

} // namespace vandrel
