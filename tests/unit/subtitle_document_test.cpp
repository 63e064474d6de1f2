#include "formats/rtl_marks.h"
#include "formats/subtitle_document.h"
#include "formats/subtitle_export.h"
#include "services/transcript_parse.h"

#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
const std::string kRle = "\u202B", kPdf = "\u202C", kRlm = "\u200F";
}

TEST(RtlMarks, EachRightToLeftLineIsEmbeddedOnce)
{
    struct Case
    {
        std::string line;
        RtlMarks marks;
        std::string written;
    } cases[] = {
        {"هذا نص.", RtlMarks::Embedding, kRle + "هذا نص." + kPdf},
        {"YouTube منصة فيديو", RtlMarks::Embedding, kRle + "YouTube منصة فيديو" + kPdf},
        {"שלום, world", RtlMarks::Embedding, kRle + "שלום, world" + kPdf},
        {"Hello, world.", RtlMarks::Embedding, "Hello, world."},
        {"2026 ١٢٣", RtlMarks::Embedding, "2026 ١٢٣"}, // digits set no direction
        // Marks already there are never doubled, whatever put them there.
        {kRle + "نص." + kPdf, RtlMarks::Embedding, kRle + "نص." + kPdf},
        {kRle + "نص.", RtlMarks::Embedding, kRle + "نص." + kPdf},
        {kRlm + kRlm + "نص.", RtlMarks::Embedding, kRle + "نص." + kPdf},
        {kRlm + "نص.", RtlMarks::Mark, kRlm + "نص."},
        {kRle + "نص." + kPdf, RtlMarks::Mark, kRlm + "نص."},
        {"هذا نص.", RtlMarks::None, "هذا نص."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl_line(c.line, c.marks), c.written) << c.line;
    // A bilingual cue marks only its Arabic line.
    EXPECT_EQ(rtl_lines("Good morning\nصباح الخير", RtlMarks::Embedding),
              "Good morning\n" + kRle + "صباح الخير" + kPdf);
    EXPECT_EQ(without_bidi_marks(kRle + "a\u200Eb" + kRlm + kPdf), "ab");
}

TEST(GeneratedCues, RollingLinesAreClippedAndAppendCuesDropped)
{
    // A speech-recognition track as the site sends it in srv3: each line lasts until the
    // next-but-one begins, with 10 ms cues holding only a line break between lines.
    const Transcript asr = parse_track_xml(
        R"(<?xml version="1.0" encoding="utf-8" ?><timedtext format="3"><body>)"
        R"(<w t="0" id="1" wp="0" ws="0"/>)"
        R"(<p t="80" d="4559" w="1"><s ac="0">so</s><s t="320" ac="0"> today</s></p>)"
        R"(<p t="2270" d="2369" w="1" a="1">
</p>)"
        R"(<p t="2280" d="4400" w="1"><s ac="0">we</s><s t="240" ac="0"> talk</s></p>)"
        R"(<p t="4629" d="10" w="1" a="1">
</p>)"
        R"(<p t="4639" d="3000" w="1"><s ac="0">about</s><s t="400" ac="0"> cues</s></p>)"
        R"(<p t="6000" d="900" w="1"><s ac="0">   </s></p>)"
        R"(</body></timedtext>)");
    ASSERT_EQ(asr.size(), 3u);
    EXPECT_GT(asr[0].start + asr[0].duration, asr[1].start); // as the site times them
    // The other forms carry the appends and empty lines as cues of their own.
    Transcript rolled = asr;
    rolled.insert(rolled.begin() + 1, {"\n", 2.27, 0.01});
    rolled.insert(rolled.begin() + 3, {" ", 4.5, 0.6});
    const Transcript clean = clean_generated_cues(rolled);
    ASSERT_EQ(clean.size(), 3u);
    EXPECT_EQ(clean[0].text, "so today");
    EXPECT_EQ(clean[2].text, "about cues");
    for (std::size_t i = 0; i + 1 < clean.size(); ++i)
        EXPECT_LE(clean[i].start + clean[i].duration, clean[i + 1].start) << i;
    EXPECT_DOUBLE_EQ(clean[0].duration, 2.2);
    EXPECT_DOUBLE_EQ(clean[2].duration, 3.0); // the last keeps its own
    EXPECT_EQ(transcript_to_srt(clean), "1\n00:00:00,080 --> 00:00:02,280\nso today\n\n"
                                        "2\n00:00:02,280 --> 00:00:04,639\nwe talk\n\n"
                                        "3\n00:00:04,639 --> 00:00:07,639\nabout cues\n\n");
}

TEST(SubtitleDocument, EverythingButTheTextIsKept)
{
    const std::string srt = "\xEF\xBB\xBF"
                            "1\r\n00:00:01,000 --> 00:00:02,500\r\n<i>Hello there,</i>\r\n"
                            "<i>my friend.</i>\r\n\r\n\r\n"
                            "2\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9\n"
                            "{\\an8}Top line\n";
    const SubtitleDocument s = parse_subtitles(srt, SubtitleSyntax::SubRip);
    ASSERT_EQ(s.blocks.size(), 2u);
    EXPECT_EQ(s.blocks[1].head, "2\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9");
    EXPECT_EQ(write_subtitles(s, RtlMarks::Embedding),
              "1\n00:00:01,000 --> 00:00:02,500\n<i>Hello there,</i>\n<i>my friend.</i>\n\n"
              "2\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9\n{\\an8}Top line\n\n");

    const std::string vtt = "WEBVTT - a talk\nKind: captions\n\n"
                            "STYLE\n::cue { color: yellow }\n\n"
                            "NOTE a note\nover two lines\n\n"
                            "intro\n00:01.000 --> 00:02.000 align:start line:10%\n"
                            "Fish &amp; <b>chips</b>\n\n"
                            "00:00:03.000 --> 00:00:04.000\n<v Roger>Hi\n\n";
    const SubtitleDocument v = parse_subtitles(vtt, SubtitleSyntax::WebVtt);
    EXPECT_EQ(write_subtitles(v, RtlMarks::Embedding), vtt);
    ASSERT_EQ(v.blocks.size(), 5u);
    EXPECT_FALSE(v.blocks[1].cue);
    EXPECT_TRUE(v.blocks[3].cue);
}

TEST(SubtitleDocument, ABrokenFileIsRefusedAtItsLine)
{
    struct Case
    {
        const char* text;
        SubtitleSyntax syntax;
        std::size_t line;
    } cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\nok\n\n2\n00:00:03 --> 4\nbad\n", SubtitleSyntax::SubRip,
         6},
        {"Just some notes\nabout a talk\n", SubtitleSyntax::SubRip, 1},
        {"1\n00:00:01,000 --> 00:00:02,000\nok\n\n\nstray text\n", SubtitleSyntax::SubRip, 6},
        {"1\n", SubtitleSyntax::SubRip, 1},
        {"WEBVT\n\n00:01.000 --> 00:02.000\nx\n", SubtitleSyntax::WebVtt, 1},
        {"WEBVTT\n\n00:01,000 --> 00:02,000\nx\n", SubtitleSyntax::WebVtt, 3},
        {"WEBVTT\n\nid\n00:01.000 -> 00:02.000\nx\n", SubtitleSyntax::WebVtt, 4},
    };
    for (const auto& c : cases)
    {
        try
        {
            parse_subtitles(c.text, c.syntax);
            ADD_FAILURE() << c.text;
        }
        catch (const SubtitleSyntaxError& e)
        {
            EXPECT_EQ(e.line(), c.line) << c.text << e.what();
        }
    }
}

TEST(SubtitleDocument, OnlyTheWordsGoToTheTranslator)
{
    struct Case
    {
        std::vector<std::string> lines;
        SubtitleSyntax syntax;
        std::string words;
        bool dropped;
        std::vector<std::string> back; ///< with the translation "T1 T2 T3"
    } cases[] = {
        {{"Hello there,", "my friend."},
         SubtitleSyntax::SubRip,
         "Hello there, my friend.",
         false,
         {"T1 T2", "T3"}},
        {{"<i>Hello there,</i>", "<i>my friend.</i>"},
         SubtitleSyntax::SubRip,
         "Hello there, my friend.",
         false,
         {"<i>T1 T2", "T3</i>"}},
        {{"{\\an8}<font color=\"#ffff00\">Up here</font>"},
         SubtitleSyntax::SubRip,
         "Up here",
         false,
         {"{\\an8}<font color=\"#ffff00\">T1 T2 T3</font>"}},
        {{"a <b>bold</b> word"}, SubtitleSyntax::SubRip, "a bold word", true, {"T1 T2 T3"}},
        {{"Fish &amp; chips &lt;3"},
         SubtitleSyntax::WebVtt,
         "Fish & chips <3",
         false,
         {"T1 T2 T3"}},
        {{"\u202Bنص.\u202C"}, SubtitleSyntax::SubRip, "نص.", false, {"T1 T2 T3"}},
    };
    for (const auto& c : cases)
    {
        const CueWords w = cue_words(c.lines, c.syntax);
        EXPECT_EQ(w.words, c.words) << c.lines[0];
        EXPECT_EQ(w.dropped_tags, c.dropped) << c.lines[0];
        EXPECT_EQ(cue_lines_of(w, "T1 T2 T3", c.lines.size(), c.syntax), c.back) << c.lines[0];
    }
    // WebVTT's translation is escaped again.
    EXPECT_EQ(cue_lines_of({}, "a < b & c", 1, SubtitleSyntax::WebVtt).at(0), "a &lt; b &amp; c");
}
