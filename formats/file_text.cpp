#include "formats/file_text.h"

#include "common/text_file.h"
#include "common/utf8.h"

namespace vandrel
{

std::string normalize_line_ends(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

InputText read_input_text(const std::filesystem::path& path)
{
    // A code point takes at most four bytes (and CR LF two for one character), so a file of
    // more than 4 * limit bytes is certainly over the limit.
    constexpr std::size_t kMaxBytes = 4 * kMaxFileCharacters;
    const std::string bytes = read_file(path, kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return {{}, true};
    if (!utf8::is_valid(bytes))
        throw FileError("not valid UTF-8: " + path.string());
    std::string text = normalize_line_ends(bytes);
    if (utf8::count(text) > kMaxFileCharacters)
        return {{}, true};
    return {std::move(text), false};
}

} // namespace vandrel
