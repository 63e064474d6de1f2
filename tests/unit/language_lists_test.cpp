#include "common/text_file.h"
#include "formats/language_lists.h"

#include "test_files.h"

#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vandrel;

TEST(LanguageListFile, ReadsWellFormedLists)
{
    struct Case
    {
        const char* bytes;
        LanguageList expected;
    };
    const Case cases[] = {
        {"{}", {}},
        {"{\n  \"العربية\": \"ar\",\n  \"English\": \"en\"\n}",
         {{"العربية", "ar"}, {"English", "en"}}},
        {"{\r\n  \"a\": \"x\"\r\n}", {{"a", "x"}}},
        // A repeated name keeps its first place and takes its last code.
        {"{\"a\": \"1\", \"b\": \"2\", \"a\": \"3\"}", {{"a", "3"}, {"b", "2"}}},
        {"{\"q\\\"\\\\\\n\": \"zh-CN\"}", {{"q\"\\\n", "zh-CN"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_language_list(c.bytes), c.expected) << c.bytes;
}

TEST(LanguageListFile, RejectsMalformedLists)
{
    const char* cases[] = {
        "",                      // zero bytes: no JSON value at all
        "\xEF\xBB\xBF{}",        // byte-order mark
        "{\"\xC3\x28\": \"x\"}", // invalid UTF-8
        "{\"a\": \"x\"",         // not valid JSON
        "[\"a\", \"b\"]",        // not an object
        "\"text\"",              // not an object
        "{\"a\": 1}",            // a code that is not a string
    };
    for (const char* bytes : cases)
        EXPECT_THROW(parse_language_list(bytes), LanguageListError) << bytes;
}

TEST(LanguageListFile, WritesTheFixedForm)
{
    EXPECT_EQ(format_language_list({}), "{}");
    EXPECT_EQ(format_language_list({{"العربية", "ar"}, {"English", "en"}, {"Français", "fr"}}),
              "{\n  \"العربية\": \"ar\",\n  \"English\": \"en\",\n  \"Français\": \"fr\"\n}");
    // Escapes: quote, reverse solidus, the five short forms, \u00xx for other controls;
    // solidus, DEL, U+2028 and characters beyond U+FFFF as themselves.
    EXPECT_EQ(format_language_list({{"\"\\\b\f\n\r\t\x01\x1f", "/\x7f\u2028\U0001F600"}}),
              "{\n  \"\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\": \"/\x7f\u2028\U0001F600\"\n}");
}

TEST(LanguageListFile, RoundTripsThroughTheFile)
{
    const test::TempDir dir("lists");
    const fs::path file = dir / "langs.json";
    const LanguageList list = {{"الفارسية", "fa"}, {"name \"quoted\"", "x\ty"}};
    write_language_list(file, list);
    EXPECT_EQ(read_language_list(file), list);
    EXPECT_EQ(read_file(file), format_language_list(list));
    // The temporary file of the atomic write is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    EXPECT_THROW(read_language_list(dir / "missing.json"), LanguageListError);
}

TEST(LanguageListFile, EditingHelpers)
{
    // List box entries a/a, b, a/b: one member "a" at the first place with the last code.
    EXPECT_EQ(merge_entries({{"a", "a"}, {"b", "x"}, {"a", "b"}}),
              (LanguageList{{"a", "b"}, {"b", "x"}}));
    LanguageList user = {{"My Arabic", "ar"}, {"English", "en"}};
    set_language(user, "Deutsch", "de");
    set_language(user, "English", "en-GB");
    EXPECT_EQ(user, (LanguageList{{"My Arabic", "ar"}, {"English", "en-GB"}, {"Deutsch", "de"}}));
    // On offer by code, whatever the user called it; codes compare as exact text.
    const LanguageList catalogue = {{"العربية", "ar"}, {"الألمانية", "de"}, {"Hebrew", "iw"}};
    EXPECT_EQ(languages_on_offer(catalogue, {{"My Arabic", "ar"}, {"x", "DE"}}),
              (LanguageList{{"الألمانية", "de"}, {"Hebrew", "iw"}}));
}

TEST(Catalogue, OffersExactlyTheDestinationsTheServiceAccepts)
{
    const fs::path lists = fs::path(VANDREL_SOURCE_ROOT) / "ressources/languages_codes";
    const LanguageList catalogue = read_language_list(lists / "langs_codes.json");
    std::set<std::string> accepted;
    std::istringstream in(test::read_file(fs::path(VANDREL_FIXTURES) / "translate-languages.txt"));
    for (std::string line; std::getline(in, line);)
    {
        if (line.rfind('#', 0) == 0)
            continue;
        std::istringstream words(line);
        for (std::string code; words >> code;)
            accepted.insert(code);
    }
    std::set<std::string> offered, names;
    for (const auto& l : catalogue)
    {
        offered.insert(l.code);
        names.insert(l.name);
    }
    EXPECT_EQ(catalogue.size(), 249u);
    EXPECT_EQ(offered, accepted);
    EXPECT_EQ(names.size(), catalogue.size());
    EXPECT_EQ(offered.count("he"), 0u); // Hebrew once, as iw
    for (const char* user : {"langs_t.json", "langs_f.json"})
        for (const auto& l : read_language_list(lists / user))
            EXPECT_EQ(offered.count(l.code), 1u) << user << ": " << l.code;
}
