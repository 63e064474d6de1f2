/*
 * Tests of the fallback from the refused Google chain to DeepL, LibreTranslate and Ollama on the
 * loopback fake engines server. Each test builds TranslateSettings from a fake Translator, swaps
 * in its own engine list, and drives Translators against a BlockMemory. The tests check which
 * engine answered, the failure kinds and messages, and which paths reached the server, counted
 * with asked().
 */
#include "fakes/fake_services.h"
#include "net/engines.h"

#include "failure_kind.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
/// Google's whole chain refused, then the given engines.
TranslateSettings refused_then(const fake::Translator& google, std::vector<EngineSettings> others)
{
    TranslateSettings s = google.settings();
    // The default-constructed entry leads the list, ahead of the given engines; the busy case
    // below erases it again with begin().
    s.engines = {EngineSettings{}};
    for (auto& e : others)
        s.engines.push_back(std::move(e));
    return s;
}

int asked(const fake::Server& server, const std::string& path)
{
    // Counts only exact path matches; each comparison adds 0 or 1.
    int n = 0;
    for (const auto& r : server.requests())
        n += r.path == path;
    return n;
}

std::vector<std::string> cues(int n, std::size_t width)
{
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i)
    {
        std::string line = "cue " + std::to_string(i) + " ";
        // Pads each line to exactly width characters: cues(8, 20) gives "cue 0 " plus 14 'x'. The
        // width must not be smaller than the prefix, or the subtraction wraps around.
        lines.push_back(line + std::string(width - line.size(), 'x'));
    }
    return lines;
}
} // namespace

TEST(Engines, TheNextOnlyWhenOneCannotBeUsed)
{
    fake::Translator google;
    // BlockedBoth refuses both /single and /t, so nothing in Google's chain can translate.
    google.mode = fake::Translator::Mode::BlockedBoth;
    fake::Engines engines;
    BlockMemory memory;
    // Google refused: DeepL answers, and the text translator says so.
    const Translators chain(refused_then(google, {engines.deepl("good-key-0001:fx")}), memory);
    // The empty middle line comes back empty, with no prefix.
    const Translated t = chain.translate_lines({"Hello", "", "world"}, "ar");
    EXPECT_EQ(t.texts, (std::vector<std::string>{"deepl:Hello", "", "deepl:world"}));
    EXPECT_EQ(t.engine, EngineKind::DeepL);
    EXPECT_EQ(chain.translate_text("Good\nmorning", "ar").texts.at(0), "deepl:Good\ndeepl:morning");
    // Google must still have been tried before DeepL was used.
    EXPECT_GT(google.server.requests().size(), 0u);

    // Each refusal moves on, told by name, the key never shown.
    struct Case
    {
        EngineSettings engine;
        TranslateFailure kind;
    } refusals[] = {
        {engines.deepl("refused-key-0002"), TranslateFailure::KeyRefused},
        {engines.deepl("quota-key-0003"), TranslateFailure::QuotaUsed},
        {engines.deepl("busy-key-0004"), TranslateFailure::Blocked},
        {engines.libretranslate("wrong-key-01"), TranslateFailure::KeyRefused},
        {engines.libretranslate("banned-key-02"), TranslateFailure::Blocked},
        {engines.ollama("missing-model"), TranslateFailure::ModelMissing},
    };
    for (const auto& c : refusals)
    {
        TranslateSettings alone = google.settings();
        alone.engines = {c.engine};
        BlockMemory fresh;
        try
        {
            // Reaching the next line means the refused engine translated, which is a failure.
            Translators(alone, fresh).translate_lines({"Hello"}, "ar");
            ADD_FAILURE() << engine_label(c.engine);
        }
        catch (const TranslateError& e)
        {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            if (!c.engine.key.empty())
            {
                // The first 8 characters of the key ("refused-", "wrong-ke") must not appear in
                // the message.
                EXPECT_EQ(std::string(e.what()).find(c.engine.key.substr(0, 8)), std::string::npos)
                    << e.what();
            }
        }
        // After it, the next engine translates.
        TranslateSettings then = alone;
        // Appending the keyless LibreTranslate proves that the refusal moves on instead of ending
        // the translation.
        then.engines.push_back(engines.libretranslate());
        BlockMemory again;
        EXPECT_EQ(Translators(then, again).translate_lines({"Hi"}, "ar").texts.at(0), "libre:Hi");
    }
    // The label keeps only the key's last four characters, behind an ellipsis.
    EXPECT_EQ(engine_label(engines.deepl("good-key-0001:fx")), "deepl (key \u20261:fx)");

    // A text no engine takes names each engine's refusal.
    TranslateSettings none =
        refused_then(google, {engines.deepl("quota-key-0003"), engines.ollama("missing-model")});
    BlockMemory fresh;
    try
    {
        Translators(none, fresh).translate_lines({"Hello"}, "ar");
        ADD_FAILURE();
    }
    catch (const TranslateError& e)
    {
        const std::string what = e.what();
        EXPECT_EQ(e.kind(), TranslateFailure::AllBlocked) << what;
        // The message names every engine tried, including Google, and the quota reason.
        for (const char* name : {"google", "deepl (key", "quota", "ollama missing-model"})
            EXPECT_NE(what.find(name), std::string::npos) << what;
        // Even naming the quota failure must not leak the key.
        EXPECT_EQ(what.find("quota-key"), std::string::npos) << what;
    }

    // A blocked engine is remembered: the next text skips it.
    TranslateSettings busy =
        refused_then(google, {engines.deepl("quota-key-0003"), engines.libretranslate()});
    // Only DeepL (out of quota) and LibreTranslate remain. The first run marks DeepL in the shared
    // memory, so the second run sends no /v2/translate request.
    busy.engines.erase(busy.engines.begin());
    BlockMemory remembered;
    Translators(busy, remembered).translate_lines({"one"}, "ar");
    engines.server.clear_requests();
    EXPECT_EQ(Translators(busy, remembered).translate_lines({"two"}, "ar").engine,
              EngineKind::LibreTranslate);
    EXPECT_EQ(asked(engines.server, "/v2/translate"), 0);
}

TEST(Engines, BadInputAndMissingLanguagesAskNoOtherEngine)
{
    fake::Translator google;
    fake::Engines engines;
    TranslateSettings s = google.settings();
    s.engines = {engines.deepl("good-key-0001:fx"), engines.libretranslate()};
    BlockMemory memory;
    // A rejected input ends the attempt: LibreTranslate is never asked.
    EXPECT_EQ(failure_kind<TranslateFailure>(
                  [&] { Translators(s, memory).translate_lines({"BAD INPUT"}, "ar"); }),
              TranslateFailure::Rejected);
    EXPECT_EQ(asked(engines.server, "/translate"), 0);
    // Swahili: DeepL lists none, so it is not asked; LibreTranslate takes it.
    engines.server.clear_requests();
    EXPECT_EQ(Translators(s, memory).translate_lines({"Hello"}, "sw").texts.at(0), "libre:Hello");
    EXPECT_EQ(asked(engines.server, "/v2/translate"), 0);
    // The language lists are read once for the run.
    engines.server.clear_requests();
    Translators(s, memory).translate_lines({"Hello"}, "sw");
    // No language list is requested, because lists read by the earlier Translators are reused.
    EXPECT_EQ(asked(engines.server, "/v2/languages") + asked(engines.server, "/languages"), 0);
    // Google's codes in the engine's own spelling.
    engines.server.clear_requests();
    Translators(s, memory).translate_lines({"Hello"}, "zh-CN");
    // DeepL's JSON body carries "zh-CN" as "ZH-HANS", and the key goes in the authorization
    // header.
    EXPECT_EQ(nlohmann::json::parse(engines.server.requests().back().body)["target_lang"],
              "ZH-HANS");
    EXPECT_EQ(engines.server.requests().back().headers.at("authorization"),
              "DeepL-Auth-Key good-key-0001:fx");
}

TEST(Engines, EachEnginesBatches)
{
    fake::Translator google;
    fake::Engines engines;
    // A one-hour talk: 900 cues, about 50,000 characters.
    const std::vector<std::string> hour = cues(900, 55);
    std::size_t characters = 0;
    for (const auto& l : hour)
        characters += l.size();
    struct Case
    {
        EngineSettings engine;
        std::string prefix;
        int most_requests;
    } cases[] = {
        {engines.deepl("good-key-0001:fx"), "deepl:", 18},
        {engines.libretranslate(), "libre:", static_cast<int>((characters + 4499) / 4500) + 2},
        {engines.ollama("good-model"), "ollama:", 45},
    };
    for (const auto& c : cases)
    {
        TranslateSettings s = google.settings();
        s.engines = {c.engine};
        BlockMemory memory;
        int requests = 0;
        // The last argument receives the number of requests the translation took.
        const Translated t = Translators(s, memory).translate_lines(hour, "ar", &requests);
        ASSERT_EQ(t.texts.size(), hour.size());
        for (std::size_t i = 0; i < hour.size(); ++i)
            ASSERT_EQ(t.texts[i], c.prefix + hour[i]) << engine_label(c.engine) << i;
        EXPECT_LE(requests, c.most_requests) << engine_label(c.engine);
    }
    // A model that merges lines: each batch whose answer lost one is sent again in halves.
    TranslateSettings s = google.settings();
    s.engines = {engines.ollama("line-dropper")};
    // With 8 lines in a batch, all 8 cues go in one request, so the merged first two lines make
    // that reply one line short.
    s.engines[0].batch_lines = 8;
    BlockMemory memory;
    const Translated t = Translators(s, memory).translate_lines(cues(8, 20), "ar");
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(t.texts[i], "ollama:" + cues(8, 20)[i]) << i;
}
