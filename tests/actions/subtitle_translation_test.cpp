#include "actions/cue_translation.h"
#include "actions/subtitle_fetch.h"
#include "fakes/fake_services.h"
#include "formats/cue_batches.h"

#include <gtest/gtest.h>

using namespace vandrel;
using Mode = fake::Translator::Mode;

namespace
{
/// A transcript of n cues of about width characters, one with a line break inside.
Transcript cues(int n, std::size_t width = 50)
{
    Transcript t;
    for (int i = 0; i < n; ++i)
    {
        std::string text = "cue " + std::to_string(i) + " ";
        text += std::string(width > text.size() ? width - text.size() : 0, 'x');
        if (i == 1)
            text.replace(3, 1, "\n");
        t.push_back({text, i * 2.5, 2.0});
    }
    return t;
}

int translations_asked(const fake::Server& server)
{
    int n = 0;
    for (const auto& r : server.requests())
        n += r.path.rfind("/translate_a/", 0) == 0;
    return n;
}
} // namespace

TEST(SubtitleTranslation, CuesGoInBatchesAndComeBackOneACue)
{
    fake::Translator service;
    // A one-hour transcript: 900 cues, some 50,000 characters.
    const Transcript hour = cues(900, 55);
    std::size_t characters = 0;
    for (const auto& s : hour)
        characters += s.text.size();
    int requests = 0;
    const auto out = translate_cues(hour, "ar", service.settings(), nullptr, &requests);
    ASSERT_EQ(out.size(), hour.size());
    for (std::size_t i = 0; i < hour.size(); ++i)
        EXPECT_EQ(out[i], "ar:" + cue_line(hour[i].text)) << i;
    EXPECT_LE(requests, static_cast<int>((characters + 4499) / 4500) + 2);
    EXPECT_EQ(translations_asked(service.server), requests);
    // Each request under the service's limit, one cue a line.
    for (const auto& r : service.server.requests())
        EXPECT_LE(r.param("q").size(), 5000u);

    // The timings are kept; each cue's translation is one line.
    const Transcript translated = translated_transcript(hour, out);
    EXPECT_DOUBLE_EQ(translated[7].start, hour[7].start);
    EXPECT_DOUBLE_EQ(translated[7].duration, hour[7].duration);
    EXPECT_EQ(translated[1].text.find('\n'), std::string::npos);
}

TEST(SubtitleTranslation, ABatchThatLosesALineIsSentAgainInHalves)
{
    fake::Translator service;
    service.mode = Mode::LoseLine; // every answer of several lines is one line short
    const Transcript four = cues(4);
    int requests = 0;
    const auto out = translate_cues(four, "de", service.settings(), nullptr, &requests);
    ASSERT_EQ(out.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], "de:" + cue_line(four[i].text)) << i; // never another cue's
    // 4 cues, then 2 and 2, then each alone.
    EXPECT_EQ(requests, 7);
}

TEST(SubtitleTranslation, TheSitesRefusalGivesWayToTheService)
{
    fake::Translator translator;
    fake::VideoSite site;
    const SubtitleFetch action(fake::settings_for(&translator, &site));
    VisitorMemory visitors;
    FetchOptions options;
    options.translate_to = "ar";
    options.visitors = &visitors;
    // TlangRefuse: the site answers its translation with 429.
    const FetchedSubtitles refused = action.fetch("TlangRefuse", options);
    EXPECT_EQ(refused.translated_by, TranslatedBy::Service);
    ASSERT_EQ(refused.translated.size(), refused.transcript.size());
    EXPECT_EQ(refused.translated[0].text, "ar:Hello & welcome");
    EXPECT_DOUBLE_EQ(refused.translated[0].start, refused.transcript[0].start);

    // The site's own where it answers; cue for cue only when its cues match.
    const FetchedSubtitles by_site = action.fetch("GoodVideo01", options);
    EXPECT_EQ(by_site.translated_by, TranslatedBy::Site);
    EXPECT_EQ(by_site.translated.at(0).text, "[ar] Hello");
    options.aligned = true;
    EXPECT_EQ(action.fetch("GoodVideo01", options).translated_by, TranslatedBy::Service);
    options.aligned = false;
    options.translate_with = TranslateWith::Site;
    EXPECT_THROW(action.fetch("TlangRefuse", options), TranscriptError);
    // A track of the language asked is its own translation.
    options.translate_with = TranslateWith::Either;
    options.langs = {"en"};
    options.translate_to = "en";
    EXPECT_EQ(action.fetch("GoodVideo01", options).translated_by, TranslatedBy::Nobody);
}
