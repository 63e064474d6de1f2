#pragma once
/// Subtitles in another language through the translation service: cues sent one a line in
/// batches that stay under one request, the answers cut back into cues, and the translated
/// or bilingual transcripts and exports made from them. No network here.

#include "formats/transcript.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vandrel
{

/// What a batch of cues holds at most, in characters: under the service's 5000 with room
/// for the line breaks between cues.
constexpr std::size_t kMaxBatchChars = 4500;

/// A cue's text on one line: its line breaks become blanks, as the text export makes them.
std::string cue_line(const std::string& text);

/// Consecutive cues [first, last) whose lines, joined by line breaks, stay within
/// max_chars; a cue longer than that alone in its batch.
std::vector<std::pair<std::size_t, std::size_t>> batch_cues(const std::vector<std::string>& lines,
                                                            std::size_t max_chars = kMaxBatchChars);

/// The lines of a batch's answer, one a cue: split at line breaks, a trailing one dropped.
std::vector<std::string> answer_lines(const std::string& answer);

/// transcript with each cue's text replaced by its translation, the timings kept.
Transcript translated_transcript(const Transcript& transcript,
                                 const std::vector<std::string>& translations);

/// transcript with each cue's translation on a line after its own text.
Transcript bilingual_transcript(const Transcript& transcript,
                                const std::vector<std::string>& translations);

/// The text export of the original, an empty line, then the text export of the translation.
std::string bilingual_plain_text(const Transcript& transcript,
                                 const std::vector<std::string>& translations);

/// The JSON export with a "translation" field in each snippet.
std::string bilingual_json(const Transcript& transcript,
                           const std::vector<std::string>& translations, int indent);

} // namespace vandrel
