#pragma once
/// Reading the file translator's input: UTF-8 text of at most 5000 characters.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vandrel
{

/// The most characters (code points) that the translation service takes in one file.
constexpr std::size_t kMaxFileCharacters = 5000;

struct InputText
{
    std::string text;      ///< line ends turned into line feeds; a byte-order mark kept
    bool too_long = false; ///< more than kMaxFileCharacters; text is then empty
};

/// CR LF pairs and lone CRs become line feeds.
std::string normalize_line_ends(std::string_view text);

/// Reads the input file. Never reads more than a file within the limit can hold: past that
/// many bytes the file is too long whatever it contains. Throws FileError when the file
/// cannot be read or is not valid UTF-8.
InputText read_input_text(const std::filesystem::path& path);

} // namespace vandrel
