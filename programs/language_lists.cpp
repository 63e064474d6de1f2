/*
 * Reads, writes and edits language lists, kept as ordered pairs of a name and a code and stored as
 * a JSON object whose keys are names and whose values are codes. parse_language_list checks the
 * raw bytes, parses them with ordered_json and copies the pairs out in document order.
 * read_language_list and write_language_list wrap it and format_language_list around file access.
 * set_language and merge_entries keep names unique, and languages_on_offer filters a catalogue
 * against a user's list by code.
 */
#include "programs/language_lists.h"

#include "common/text_file.h"
#include "common/utf8.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace vandrel
{

LanguageList parse_language_list(std::string_view bytes)
{
    // nlohmann/json skips a byte-order mark silently; the format forbids one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        throw LanguageListError("language list begins with a byte-order mark");
    // Checked before parsing, so ill-formed bytes get this message rather than the parser's.
    if (!utf8::is_valid(bytes))
        throw LanguageListError("language list is not valid UTF-8");

    nlohmann::ordered_json doc;
    try
    {
        // ordered_json keeps the first place of a repeated key and stores its last value.
        doc = nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    }
    catch (const nlohmann::json::exception& e)
    {
        throw LanguageListError(std::string("language list is not valid JSON: ") + e.what());
    }
    // An array or a scalar at the top has no name/code pairs to give.
    if (!doc.is_object())
        throw LanguageListError("language list is not a JSON object");

    LanguageList list;
    list.reserve(doc.size());
    for (const auto& [name, code] : doc.items())
    {
        // One non-string value ends the whole parse; no partial list is returned.
        if (!code.is_string())
            throw LanguageListError("language code of \"" + name + "\" is not a string");
        list.push_back({name, code.get<std::string>()});
    }
    return list;
}

std::string format_language_list(const LanguageList& list)
{
    // An empty list is written on one line rather than as "{\n}".
    if (list.empty())
        return "{}";
    // nlohmann's string dump escapes exactly " \ \b \f \n \r \t and \u00xx for the other
    // control characters, and writes everything else as UTF-8.
    const auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(); };
    std::string out = "{\n";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        out += "  " + quoted(list[i].name) + ": " + quoted(list[i].code);
        // Every pair but the last takes a comma, so two entries give {\n  "a": "x",\n  "b":
        // "y"\n}.
        out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += "}";
    return to_platform_line_ends(out);
}

LanguageList read_language_list(const std::filesystem::path& path)
{
    std::string bytes;
    try
    {
        bytes = read_file(path);
    }
    catch (const FileError& e)
    {
        // Rethrown with the same text, so callers catch only LanguageListError.
        throw LanguageListError(e.what());
    }
    return parse_language_list(bytes);
}

void write_language_list(const std::filesystem::path& path, const LanguageList& list)
{
    write_file_atomic(path, format_language_list(list));
}

void set_language(LanguageList& list, const std::string& name, const std::string& code)
{
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Language& l) { return l.name == name; });
    if (it != list.end())
        it->code = code;
    else
        list.push_back({name, code});
}

// Each entry goes through set_language, so [(a,x),(b,y),(a,z)] becomes [(a,z),(b,y)]: a repeated
// name keeps its first place and its last code.
LanguageList merge_entries(const std::vector<Language>& entries)
{
    LanguageList list;
    for (const auto& e : entries)
        set_language(list, e.name, e.code);
    return list;
}

LanguageList languages_on_offer(const LanguageList& catalogue, const LanguageList& user)
{
    // Matching is by code, so a catalogue entry is left out when the user list has its code under
    // any name.
    std::unordered_set<std::string> taken;
    for (const auto& l : user)
        taken.insert(l.code);
    LanguageList offer;
    for (const auto& l : catalogue)
        if (taken.count(l.code) == 0)
            offer.push_back(l);
    return offer;
}

} // namespace vandrel
