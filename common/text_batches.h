#pragma once
/// Cutting a long text into pieces that each fit one request of the translation service,
/// so that the translations, joined in order with the same separators, give the whole.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

/// The service's limit on one request, in characters.
constexpr std::size_t kMaxRequestChars = 5000;

/// One request's text and what followed it in the whole text (line breaks, blanks).
struct TextPiece
{
    std::string text;
    std::string separator;
};

/// Pieces of at most max_chars code points of text, cut at line ends, at sentence ends
/// inside a line too long, at blanks inside a sentence too long, and anywhere (on a
/// character's boundary) inside a word too long. Joining each piece's text and separator
/// in order gives text back. An empty text is one empty piece.
std::vector<TextPiece> split_for_requests(std::string_view text,
                                          std::size_t max_chars = kMaxRequestChars);

/// The pieces' translations joined in order, each followed by its piece's separator.
std::string join_translations(const std::vector<TextPiece>& pieces,
                              const std::vector<std::string>& translations);

} // namespace vandrel
