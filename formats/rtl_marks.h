#pragma once
/// Right-to-left lines in subtitle files. Players lay a cue's line out left to right unless
/// told otherwise, which puts an Arabic line's full stop, numbers and Latin words in the
/// wrong order; an explicit embedding orders it right to left under any base direction.

#include <string>
#include <string_view>

namespace vandrel
{

enum class RtlMarks
{
    Embedding, ///< U+202B before each right-to-left line, U+202C after it
    Mark,      ///< U+200F before each right-to-left line
    None       ///< lines as they are
};

/// Whether text holds a letter of a right-to-left script (bidi class R or AL).
bool has_rtl_letter(std::string_view text);

/// One line of a SubRip or WebVTT cue as written: a line holding a right-to-left letter
/// gets the marks that marks asks for, after the U+202B, U+202C and leading U+200F already
/// in it are removed so that marks are never doubled; any other line is left as it is.
std::string rtl_line(std::string_view line, RtlMarks marks);

/// Every line of text through rtl_line.
std::string rtl_lines(std::string_view text, RtlMarks marks);

/// text without U+202A to U+202E and U+200E, U+200F: what a translator is sent.
std::string without_bidi_marks(std::string_view text);

} // namespace vandrel
