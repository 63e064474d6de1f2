/*
 * Reads, writes and edits language lists. Parsing checks the byte-order mark and UTF-8 first, then
 * streams the JSON through ListReader, which builds the list as it goes and stops at the first
 * value that is not a string inside the top object; its first recorded message is what gets
 * thrown. Writing builds the fixed text by hand for an atomic file write, and the other functions
 * edit or compare lists in memory.
 */
#include "formats/language_lists.h"

#include "common/text_file.h"
#include "common/utf8.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

namespace vandrel
{

namespace
{
using json = nlohmann::json;

/// Reads a flat object of string values in one pass: a repeated name keeps its first place
/// and takes its last code, looked up through an index so that the work stays linear.
class ListReader : public nlohmann::json_sax<json>
{
public:
    LanguageList list;
    std::string error;

    // Only remembers the name; the entry is made when its string value arrives.
    bool key(string_t& name) override
    {
        name_ = std::move(name);
        return true;
    }
    bool string(string_t& code) override
    {
        // Refuses a bare top-level string; values inside nested containers never arrive here,
        // because the container's start has already failed.
        if (depth_ != 1)
            return fail("language list is not a JSON object");
        // Example: {"A":"x","B":"y","A":"z"} gives A then B, with A's code z.
        const auto [it, fresh] = index_.emplace(name_, list.size());
        if (fresh)
            list.push_back({name_, std::move(code)});
        else
            list[it->second].code = std::move(code);
        return true;
    }
    // The depth is raised before the test, so a nested object reports the current name's code as
    // not a string.
    bool start_object(std::size_t) override { return ++depth_ == 1 || not_a_code(); }
    bool end_object() override
    {
        --depth_;
        return true;
    }
    bool null() override { return not_a_code(); }
    bool boolean(bool) override { return not_a_code(); }
    bool number_integer(number_integer_t) override { return not_a_code(); }
    bool number_unsigned(number_unsigned_t) override { return not_a_code(); }
    bool number_float(number_float_t, const string_t&) override { return not_a_code(); }
    bool binary(binary_t&) override { return not_a_code(); }
    bool start_array(std::size_t) override { return not_a_code(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        return fail(std::string("language list is not valid JSON: ") + e.what());
    }

private:
    bool not_a_code()
    {
        // Depth 0 means the document's top value is not an object, so it gets the general message.
        if (depth_ == 0)
            return fail("language list is not a JSON object");
        return fail("language code of \"" + name_ + "\" is not a string");
    }
    bool fail(std::string what)
    {
        // Only the first failure is kept; returning false stops sax_parse.
        if (error.empty())
            error = std::move(what);
        return false;
    }

    std::size_t depth_ = 0;
    std::string name_;
    std::unordered_map<std::string, std::size_t> index_;
};
} // namespace

LanguageList parse_language_list(std::string_view bytes)
{
    // nlohmann/json skips a byte-order mark silently; the format forbids one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        throw LanguageListError("language list begins with a byte-order mark");
    if (!utf8::is_valid(bytes))
        throw LanguageListError("language list is not valid UTF-8");
    ListReader reader;
    if (!json::sax_parse(bytes.begin(), bytes.end(), &reader) || !reader.error.empty())
        throw LanguageListError(reader.error.empty() ? "language list is not valid JSON"
                                                     : reader.error);
    return std::move(reader.list);
}

std::string format_language_list(const LanguageList& list)
{
    if (list.empty())
        return "{}";
    // nlohmann's string dump escapes exactly " \ \b \f \n \r \t and \u00xx for the other
    // control characters, and writes everything else as UTF-8.
    const auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(); };
    std::string out = "{\n";
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // One member per line with a two-blank indent, e.g.   "Arabic": "ar". The default dump
        // throws nlohmann's type_error on a string that is not valid UTF-8.
        out += "  " + quoted(list[i].name) + ": " + quoted(list[i].code);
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
        // One byte past the limit is requested, so a bytes.size() above kMaxListBytes marks a
        // larger file.
        bytes = read_file(path, kMaxListBytes + 1);
    }
    catch (const FileError& e)
    {
        throw LanguageListError(e.what());
    }
    if (bytes.size() > kMaxListBytes)
        throw LanguageListError("language list larger than 1 MiB: " + path.string());
    return parse_language_list(bytes);
}

void write_language_list(const std::filesystem::path& path, const LanguageList& list)
{
    write_file_atomic(path, format_language_list(list));
}

void set_language(LanguageList& list, const std::string& name, const std::string& code)
{
    // A linear search per call; merge_entries keeps an index instead when folding many entries.
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const Language& l) { return l.name == name; });
    if (it != list.end())
        it->code = code;
    else
        list.push_back({name, code});
}

LanguageList merge_entries(const std::vector<Language>& entries)
{
    LanguageList list;
    std::unordered_map<std::string, std::size_t> index;
    for (const auto& e : entries)
    {
        const auto [it, fresh] = index.emplace(e.name, list.size());
        if (fresh)
            list.push_back(e);
        else
            list[it->second].code = e.code;
    }
    return list;
}

LanguageList languages_on_offer(const LanguageList& catalogue, const LanguageList& user)
{
    // Codes, not names, are compared, so a catalogue language is hidden when the user list holds
    // its code under any name; catalogue entries sharing a code are kept or dropped together.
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
