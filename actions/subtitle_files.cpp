/*
 * Turns fetched subtitles into the bytes of one file, and maps formats to and from file names.
 * subtitle_file first picks what to show: the transcript, its translation, or both side by side.
 * JSON and plain text go straight to their writers. SubRip and WebVTT first build the bilingual
 * cues when both are asked, clean the cues of a generated track, and then write with the given
 * right-to-left marks.
 */
#include "actions/subtitle_files.h"

#include "formats/cue_batches.h"
#include "formats/subtitle_document.h"
#include "formats/subtitle_export.h"

namespace vandrel
{

const char* extension(SubtitleFormat format)
{
    // Json breaks out of the switch to the shared return, so any value outside the three named
    // cases also yields "json".
    switch (format)
    {
    case SubtitleFormat::Txt:
        return "txt";
    case SubtitleFormat::Srt:
        return "srt";
    case SubtitleFormat::Vtt:
        return "vtt";
    case SubtitleFormat::Json:
        break;
    }
    return "json";
}

SubtitleFormat format_for_file_name(const std::filesystem::path& path)
{
    // A path with no subtitle syntax is written as JSON; any syntax other than SubRip maps to
    // WebVTT.
    const std::optional<SubtitleSyntax> syntax = subtitle_syntax(path);
    if (!syntax)
        return SubtitleFormat::Json;
    return *syntax == SubtitleSyntax::SubRip ? SubtitleFormat::Srt : SubtitleFormat::Vtt;
}

std::string subtitle_file(const FetchedSubtitles& got, SubtitleFormat format, bool bilingual,
                          RtlMarks marks)
{
    // A translation counts as present when a translator is recorded or the translated transcript
    // holds cues. For example, with translated_by Nobody and an empty translated, shown is the
    // original even when bilingual is set.
    const bool translated = got.translated_by != TranslatedBy::Nobody || !got.translated.empty();
    const bool both = translated && bilingual;
    const Transcript& shown = translated && !both ? got.translated : got.transcript;
    switch (format)
    {
    case SubtitleFormat::Json:
        return both ? bilingual_json(got.transcript, got.translations, 2)
                    : transcript_to_json(shown, 2);
    case SubtitleFormat::Txt:
        return both ? bilingual_plain_text(got.transcript, got.translations)
                    : subtitle_plain_text(shown);
    case SubtitleFormat::Srt:
    case SubtitleFormat::Vtt:
        break;
    }
    // Only SubRip and WebVTT reach here; the bilingual cues pair transcript with translations, one
    // translation a cue.
    Transcript cues = both ? bilingual_transcript(got.transcript, got.translations) : shown;
    if (got.track.generated)
        cues = clean_generated_cues(cues);
    return format == SubtitleFormat::Srt ? transcript_to_srt(cues, marks)
                                         : transcript_to_vtt(cues, marks);
}

} // namespace vandrel
