#pragma once
/// The file that fetched subtitles make, for the window's exports and the command line
/// alike: the transcript or its translation, or both, in one of the formats.

#include "actions/subtitle_fetch.h"
#include "formats/rtl_marks.h"

#include <filesystem>
#include <string>

namespace vandrel
{

enum class SubtitleFormat
{
    Json,
    Txt,
    Srt,
    Vtt
};

/// The extension of a format's files: "json", "txt", "srt", "vtt".
const char* extension(SubtitleFormat format);

/// The format a file name asks for: SubRip for ".srt", WebVTT for ".vtt" (any letter case),
/// JSON for any other name.
SubtitleFormat format_for_file_name(const std::filesystem::path& path);

/// The bytes of the file: the transcript as it is when got holds no translation, else its
/// translation, or with bilingual each cue in both languages. SubRip and WebVTT get marks
/// around their right-to-left lines, and a generated track's cues cleaned for players (see
/// clean_generated_cues); JSON and text keep the track as the site sent it.
std::string subtitle_file(const FetchedSubtitles& got, SubtitleFormat format, bool bilingual,
                          RtlMarks marks);

} // namespace vandrel
