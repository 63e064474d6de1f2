#pragma once
/// SubRip and WebVTT files as the user has them, read for translation and written back with
/// everything but the cues' text kept as it was: numbering, timings, cue settings, and
/// WebVTT's header, NOTE, STYLE and REGION blocks.

#include "formats/rtl_marks.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class SubtitleSyntax
{
    SubRip,
    WebVtt
};

/// The syntax a file name claims: ".srt" or ".vtt" in any letter case; none for others.
std::optional<SubtitleSyntax> subtitle_syntax(const std::filesystem::path& path);

/// A file that claims a syntax and breaks it, with the line (from 1) where it does.
class SubtitleSyntaxError : public std::runtime_error
{
public:
    SubtitleSyntaxError(std::size_t line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line)
    {
    }
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

/// One block of the file: a cue, or a block kept whole (the header, NOTE, STYLE, REGION).
struct SubtitleBlock
{
    /// The lines before the text: a cue's number or identifier and its timing line with its
    /// settings; the whole block when it is no cue.
    std::string head;
    bool cue = false;
    std::vector<std::string> lines; ///< a cue's text, one element a line
};

struct SubtitleDocument
{
    SubtitleSyntax syntax = SubtitleSyntax::SubRip;
    std::vector<SubtitleBlock> blocks;
};

/// Reads text (a byte-order mark skipped, any line ends) as syntax; throws
/// SubtitleSyntaxError.
SubtitleDocument parse_subtitles(std::string_view text, SubtitleSyntax syntax);

/// The file's bytes: blocks separated by a blank line, line feeds, each cue line through
/// rtl_line.
std::string write_subtitles(const SubtitleDocument& document, RtlMarks marks);

/// A cue's text split from the tags around it, so that only the words go to a translator.
struct CueWords
{
    std::string before;        ///< the tags that open the first line: "<i>", "{\an8}<b>"
    std::string after;         ///< the tags that close the last line: "</i>"
    std::string words;         ///< the lines joined by blanks, without tags, entities decoded
    bool dropped_tags = false; ///< tags inside the text, which could not be kept
};

CueWords cue_words(const std::vector<std::string>& lines, SubtitleSyntax syntax);

/// The cue's translated lines: before + words + after, on as many lines as the original had
/// (cut at blanks, lines of near equal length), WebVTT's "&", "<" and ">" escaped.
std::vector<std::string> cue_lines_of(const CueWords& original, const std::string& translation,
                                      std::size_t line_count, SubtitleSyntax syntax);

} // namespace vandrel
