#pragma once
/// Language list files: a JSON object from display name to language code, read strictly and
/// written in one fixed form. The catalogue and each translator's user list use it.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

struct Language
{
    std::string name; ///< display name, shown in the list box
    std::string code; ///< destination code of the translation service

    bool operator==(const Language& o) const { return name == o.name && code == o.code; }
};

/// Members in file order, names unique.
using LanguageList = std::vector<Language>;

class LanguageListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Parses a list file's bytes: UTF-8 without a byte-order mark, one JSON object whose values
/// are strings. A name given twice keeps its first place and takes its last code.
LanguageList parse_language_list(std::string_view bytes);

/// The written form: "{", one "  \"name\": \"code\"" line per member, "}" (or "{}" when
/// empty), with the platform's line ends and none after the closing brace.
std::string format_language_list(const LanguageList& list);

/// Reads and parses a list file; throws LanguageListError (for I/O failures too).
LanguageList read_language_list(const std::filesystem::path& path);

/// Far above the catalogue's size; a bigger list file is not one of ours.
constexpr std::size_t kMaxListBytes = 1 << 20;

/// Writes a list file atomically; throws FileError.
void write_language_list(const std::filesystem::path& path, const LanguageList& list);

/// Sets the member name to code: an existing name keeps its place, a new one goes last.
void set_language(LanguageList& list, const std::string& name, const std::string& code);

/// Folds list box entries into a list: a repeated name keeps the first place, last code.
LanguageList merge_entries(const std::vector<Language>& entries);

/// The catalogue's languages whose code the user list lacks (exact text compare), in
/// catalogue order.
LanguageList languages_on_offer(const LanguageList& catalogue, const LanguageList& user);

} // namespace vandrel
