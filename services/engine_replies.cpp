/*
 * Turns the JSON replies of DeepL, LibreTranslate and Ollama into plain values and builds Ollama's
 * prompt, with no network access of its own. Most readers go through parsed, which parses with a
 * size bound and turns non-JSON into TranslateError BadReply. Each reader then checks the shape it
 * expects and throws BadReply on a mismatch. error_text skips parsed and returns an empty string
 * for any reply that is not a JSON object, so it can read a failed reply's body. engine_code uses
 * loose to match codes across engines, and ollama_prompt fills a template with english_name's
 * names, the line count and the joined lines through replaced.
 */
#include "services/engine_replies.h"

#include "common/bounded_json.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vandrel
{
namespace
{
using json = nlohmann::json;

// Folds a code for comparison: each byte is lower-cased and "_" becomes "-", so "zh_CN" and
// "ZH-cn" both give "zh-cn". The unsigned char cast keeps tolower defined for bytes above 127.
std::string loose(std::string s)
{
    for (char& c : s)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A reply the bounded parser discards becomes BadReply here, rather than a discarded value that
// the shape checks after it would misread.
json parsed(std::string_view text)
{
    json j = parse_json_bounded(text);
    if (j.is_discarded())
        throw TranslateError(TranslateFailure::BadReply, "the engine's reply is not JSON");
    return j;
}

// Trailing whitespace is popped first, then the leading run is counted and cut with one substr; an
// all-blank string is already empty after the first loop, so the second does nothing.
std::string trimmed(std::string s)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && blank(static_cast<unsigned char>(s[start])))
        ++start;
    return s.substr(start);
}

// Replaces every occurrence from left to right and resumes the search after the inserted text, so
// a replacement that itself contains from is not scanned again; "{N}" replaced by "{N}{N}" gives
// "{N}{N}" once, not an endless loop.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

std::optional<std::string> engine_code(const std::vector<std::string>& listed,
                                       const std::string& code)
{
    // Example: "ZH_cn" folds to "zh-cn", the table gives the tries "zh-hans" then "zh", and
    // DeepL's listed "ZH-HANS" matches the first try. A code missing from the table tries only
    // itself.
    const std::string want = loose(code);
    // The variants an engine may list for the catalogue's code, best first.
    static const std::map<std::string, std::vector<std::string>> kVariants = {
        {"zh-cn", {"zh-hans", "zh"}},  {"zh-tw", {"zh-hant", "zt"}}, {"zh", {"zh-hans", "zh"}},
        {"pt", {"pt-br", "pt", "pb"}}, {"en", {"en-us", "en"}},      {"iw", {"he", "iw"}},
        {"he", {"he", "iw"}},          {"jw", {"jv", "jw"}}};
    std::vector<std::string> tries = {want};
    // The table's list replaces the folded code rather than extending it, so for "zh-cn" a listed
    // "zh-CN" is never tried; only the variants in the table count.
    if (const auto it = kVariants.find(want); it != kVariants.end())
        tries = it->second;
    // Tries form the outer loop, so an earlier variant wins whatever order the engine lists its
    // codes in. The listed entry is returned unfolded, in the engine's own spelling.
    for (const auto& t : tries)
        for (const auto& l : listed)
            if (loose(l) == t)
                return l;
    return std::nullopt;
}

std::vector<std::string> listed_codes(std::string_view text, const char* field)
{
    // Entries that are not objects or whose field is missing or not a string are skipped silently,
    // so an array holding only such entries gives an empty vector, not an error.
    const json j = parsed(text);
    if (!j.is_array())
        throw TranslateError(TranslateFailure::BadReply, "the language list is not a list");
    std::vector<std::string> out;
    for (const auto& l : j)
        if (l.is_object() && l.contains(field) && l[field].is_string())
            out.push_back(l[field].get<std::string>());
    return out;
}

std::vector<std::string> deepl_translations(std::string_view text, std::size_t count)
{
    // The reply must hold exactly count entries, in the order the texts were sent. A size mismatch
    // or any entry without a string "text" throws, so a partial reply never yields a shorter
    // vector.
    const json j = parsed(text);
    const json* t = j.is_object() && j.contains("translations") ? &j["translations"] : nullptr;
    if (!t || !t->is_array() || t->size() != count)
        throw TranslateError(TranslateFailure::BadReply,
                             "DeepL's reply does not hold one translation a text");
    std::vector<std::string> out;
    for (const auto& e : *t)
    {
        if (!e.is_object() || !e.contains("text") || !e["text"].is_string())
            throw TranslateError(TranslateFailure::BadReply, "a DeepL translation without text");
        out.push_back(e["text"].get<std::string>());
    }
    return out;
}

std::vector<std::string> libre_translations(std::string_view text, std::size_t count)
{
    // LibreTranslate answers one text with a string and several with an array; a string is
    // accepted only when count is 1. Non-string array elements are dropped, and the size check
    // then catches them: with count 2, ["a", null] gives one result and throws BadReply.
    const json j = parsed(text);
    const json* t = j.is_object() && j.contains("translatedText") ? &j["translatedText"] : nullptr;
    std::vector<std::string> out;
    if (t && t->is_string() && count == 1)
        out.push_back(t->get<std::string>());
    else if (t && t->is_array())
        for (const auto& e : *t)
            if (e.is_string())
                out.push_back(e.get<std::string>());
    if (out.size() != count)
        throw TranslateError(TranslateFailure::BadReply,
                             "LibreTranslate's reply does not hold one translation a text");
    return out;
}

std::string error_text(std::string_view text)
{
    // Parsed without parsed so that a non-JSON error body gives "" instead of an exception;
    // "message" is looked at before "error".
    const json j = parse_json_bounded(text);
    if (!j.is_object())
        return {};
    for (const char* key : {"message", "error"})
        if (j.contains(key) && j[key].is_string())
            return j[key].get<std::string>();
    return {};
}

bool lists_model(std::string_view tags, const std::string& model)
{
    const json j = parsed(tags);
    // full appends ":latest" to a name without a colon. So model "llama3" matches a listed
    // "llama3:latest", while "llama3:8b" matches only itself.
    const auto full = [](const std::string& name)
    { return name.find(':') == std::string::npos ? name + ":latest" : name; };
    // A reply without a models array throws, but a well-formed list that lacks the model returns
    // false.
    if (!j.is_object() || !j.contains("models") || !j["models"].is_array())
        throw TranslateError(TranslateFailure::BadReply, "Ollama's model list has no models");
    for (const auto& m : j["models"])
        if (m.is_object() && m.contains("name") && m["name"].is_string() &&
            full(m["name"].get<std::string>()) == full(model))
            return true;
    return false;
}

std::string ollama_answer(std::string_view text, bool& cut)
{
    const json j = parsed(text);
    const json* content = j.is_object() && j.contains("message") && j["message"].is_object() &&
                                  j["message"].contains("content")
                              ? &j["message"]["content"]
                              : nullptr;
    if (!content || !content->is_string())
        throw TranslateError(TranslateFailure::BadReply, "Ollama's reply has no message");
    std::string answer = content->get<std::string>();
    // Each pass removes the first remaining think block, and 8 is the length of "</think>", so the
    // erase includes the closing tag. The close is searched from open, so a stray "</think>"
    // before it is not taken. An unclosed "<think>" erases through the end of the answer.
    for (std::size_t open; (open = answer.find("<think>")) != std::string::npos;)
    {
        const std::size_t close = answer.find("</think>", open);
        answer.erase(open, close == std::string::npos ? std::string::npos : close + 8 - open);
    }
    answer = trimmed(answer);
    // cut is set before the empty check, so the caller's flag is already updated when the next
    // line throws. A done_reason that is not the string "length" compares false.
    cut = j.contains("done_reason") && j["done_reason"] == "length";
    // An answer that was only a think block and whitespace ends here as BadReply.
    if (answer.empty())
        throw TranslateError(TranslateFailure::BadReply, "Ollama answered with nothing");
    return answer;
}

std::string english_name(const std::string& code)
{
    static const std::map<std::string, std::string> kNames = {{"af", "Afrikaans"},
                                                              {"am", "Amharic"},
                                                              {"ar", "Arabic"},
                                                              {"az", "Azerbaijani"},
                                                              {"be", "Belarusian"},
                                                              {"bg", "Bulgarian"},
                                                              {"bn", "Bengali"},
                                                              {"bs", "Bosnian"},
                                                              {"ca", "Catalan"},
                                                              {"ckb", "Central Kurdish"},
                                                              {"cs", "Czech"},
                                                              {"cy", "Welsh"},
                                                              {"da", "Danish"},
                                                              {"de", "German"},
                                                              {"el", "Greek"},
                                                              {"en", "English"},
                                                              {"es", "Spanish"},
                                                              {"et", "Estonian"},
                                                              {"eu", "Basque"},
                                                              {"fa", "Persian"},
                                                              {"fi", "Finnish"},
                                                              {"fr", "French"},
                                                              {"ga", "Irish"},
                                                              {"gl", "Galician"},
                                                              {"gu", "Gujarati"},
                                                              {"ha", "Hausa"},
                                                              {"he", "Hebrew"},
                                                              {"iw", "Hebrew"},
                                                              {"hi", "Hindi"},
                                                              {"hr", "Croatian"},
                                                              {"hu", "Hungarian"},
                                                              {"hy", "Armenian"},
                                                              {"id", "Indonesian"},
                                                              {"is", "Icelandic"},
                                                              {"it", "Italian"},
                                                              {"ja", "Japanese"},
                                                              {"ka", "Georgian"},
                                                              {"kk", "Kazakh"},
                                                              {"km", "Khmer"},
                                                              {"kn", "Kannada"},
                                                              {"ko", "Korean"},
                                                              {"ku", "Kurdish"},
                                                              {"ky", "Kyrgyz"},
                                                              {"lo", "Lao"},
                                                              {"lt", "Lithuanian"},
                                                              {"lv", "Latvian"},
                                                              {"mk", "Macedonian"},
                                                              {"ml", "Malayalam"},
                                                              {"mn", "Mongolian"},
                                                              {"mr", "Marathi"},
                                                              {"ms", "Malay"},
                                                              {"my", "Burmese"},
                                                              {"ne", "Nepali"},
                                                              {"nl", "Dutch"},
                                                              {"no", "Norwegian"},
                                                              {"pa", "Punjabi"},
                                                              {"pl", "Polish"},
                                                              {"ps", "Pashto"},
                                                              {"pt", "Portuguese"},
                                                              {"ro", "Romanian"},
                                                              {"ru", "Russian"},
                                                              {"si", "Sinhala"},
                                                              {"sk", "Slovak"},
                                                              {"sl", "Slovenian"},
                                                              {"so", "Somali"},
                                                              {"sq", "Albanian"},
                                                              {"sr", "Serbian"},
                                                              {"sv", "Swedish"},
                                                              {"sw", "Swahili"},
                                                              {"ta", "Tamil"},
                                                              {"te", "Telugu"},
                                                              {"tg", "Tajik"},
                                                              {"th", "Thai"},
                                                              {"tl", "Filipino"},
                                                              {"tr", "Turkish"},
                                                              {"uk", "Ukrainian"},
                                                              {"ur", "Urdu"},
                                                              {"uz", "Uzbek"},
                                                              {"vi", "Vietnamese"},
                                                              {"yo", "Yoruba"},
                                                              {"zh", "Chinese"},
                                                              {"zh-CN", "Simplified Chinese"},
                                                              {"zh-TW", "Traditional Chinese"},
                                                              {"zu", "Zulu"}};
    // The lookup is exact, so "zh-CN" is found but "zh-cn" falls back to the code itself. The
    // empty source code also falls back and gives "".
    const auto it = kNames.find(code);
    return it == kNames.end() ? code : it->second;
}

std::string ollama_prompt(const EngineSettings& engine, const std::string& target,
                          const std::vector<std::string>& lines)
{
    std::string text;
    // Joins with "\n" and no trailing newline: lines {"a","b","c"} give "a\nb\nc". {N} later
    // becomes lines.size(), so the default template's count matches the text it carries.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    std::string prompt = engine.prompt;
    // rfind from position 0 is a prefix test: "translategemma:4b" counts as gemma, while a name
    // that only contains the word elsewhere does not.
    const bool gemma = engine.model.rfind("translategemma", 0) == 0;
    // Only an empty engine prompt gets a built-in template; a user's prompt is used as given, with
    // its placeholders filled below.
    if (prompt.empty() && gemma)
        prompt = "You are a professional {SOURCE_LANG} ({SOURCE_CODE}) to {TARGET_LANG} "
                 "({TARGET_CODE}) translator. Your goal is to accurately convey the meaning and "
                 "nuances of the original {SOURCE_LANG} text while adhering to {TARGET_LANG} "
                 "grammar, vocabulary, and cultural sensitivities.\n"
                 "Produce only the {TARGET_LANG} translation, without any additional "
                 "explanations or commentary. Please translate the following {SOURCE_LANG} text "
                 "into {TARGET_LANG}:\n\n\n{TEXT}";
    else if (prompt.empty())
        prompt = "Translate the following {SOURCE_LANG} ({SOURCE_CODE}) text into {TARGET_LANG} "
                 "({TARGET_CODE}). It has {N} "
                 "lines. Answer with exactly {N} lines, in the same order: line i of your answer "
                 "is the translation of line i. Do not merge or split lines, and add no "
                 "numbering, quotes, notes or blank lines.\n\n{TEXT}";
    // Without a known source the template's "{SOURCE_LANG} ({SOURCE_CODE})" is left out.
    if (engine.source.empty())
    {
        // Longer patterns go first so that the parenthesised code disappears with its name. The
        // default's "following {SOURCE_LANG} ({SOURCE_CODE}) text into" becomes "following text
        // into". Gemma's "professional {SOURCE_LANG} ({SOURCE_CODE}) to {TARGET_LANG}" becomes
        // "professional {TARGET_LANG}", and its "original {SOURCE_LANG} text" becomes "original
        // text".
        prompt = replaced(prompt, " {SOURCE_LANG} ({SOURCE_CODE}) to", "");
        prompt = replaced(prompt, " {SOURCE_LANG} ({SOURCE_CODE}) text", " text");
        prompt = replaced(prompt, " {SOURCE_LANG} text", " text");
    }
    // With no source, any source placeholder left over, as in a user's prompt, becomes "" because
    // english_name("") returns the empty code.
    prompt = replaced(prompt, "{SOURCE_LANG}", english_name(engine.source));
    prompt = replaced(prompt, "{SOURCE_CODE}", engine.source);
    prompt = replaced(prompt, "{TARGET_LANG}", english_name(target));
    prompt = replaced(prompt, "{TARGET_CODE}", target);
    prompt = replaced(prompt, "{N}", std::to_string(lines.size()));
    // {TEXT} is filled last so that subtitle text containing "{N}" or "{TARGET_LANG}" is not
    // rewritten by the earlier replacements.
    return replaced(prompt, "{TEXT}", text);
}

} // namespace vandrel
