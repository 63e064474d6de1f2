#include "formats/subtitle_document.h"
#include "formats/subtitle_export.h"

#include <gtest/gtest.h>

using namespace vandrel;

TEST(TranscriptJson, ReadableArabicAndIndentation)
{
    const Transcript t = {{"مرحبا \"x\"", 0.16, 2.4}, {"b", 7, 1.25}};
    EXPECT_EQ(transcript_to_json(t, 2), "[\n"
                                        "  {\n"
                                        "    \"text\": \"مرحبا \\\"x\\\"\",\n"
                                        "    \"start\": 0.16,\n"
                                        "    \"duration\": 2.4\n"
                                        "  },\n"
                                        "  {\n"
                                        "    \"text\": \"b\",\n"
                                        "    \"start\": 7.0,\n"
                                        "    \"duration\": 1.25\n"
                                        "  }\n"
                                        "]");
    EXPECT_EQ(transcript_to_json({}, 2), "[]");
}

TEST(SubtitleFiles, SubRipAndWebVtt)
{
    const Transcript t = {{"Hello & welcome", 0.16, 2.4},
                          {"[Music]", 2.5, 0},               // zero duration, kept
                          {"مرحبا\nبكم", 3723.4567, 1.0005}, // over an hour, a line break
                          {"a\n\nb <i>", 7200, 0.0004}};     // a blank line inside
    EXPECT_EQ(transcript_to_srt(t),
              "1\n00:00:00,160 --> 00:00:02,560\nHello & welcome\n\n"
              "2\n00:00:02,500 --> 00:00:02,500\n[Music]\n\n"
              "3\n01:02:03,457 --> 01:02:04,457\n\u202Bمرحبا\u202C\n\u202Bبكم\u202C\n\n"
              "4\n02:00:00,000 --> 02:00:00,000\na\nb <i>\n\n");
    EXPECT_EQ(transcript_to_vtt({t[0], t[3]}),
              "WEBVTT\n\n"
              "1\n00:00:00.160 --> 00:00:02.560\nHello &amp; welcome\n\n"
              "2\n02:00:00.000 --> 02:00:00.000\na\nb &lt;i&gt;\n\n");
    EXPECT_EQ(transcript_to_srt({}), "");
    EXPECT_EQ(transcript_to_vtt({}), "WEBVTT\n\n");

    EXPECT_EQ(subtitle_syntax("/x/a.SRT"), SubtitleSyntax::SubRip);
    EXPECT_EQ(subtitle_syntax("a.vtt"), SubtitleSyntax::WebVtt);
    for (const char* other : {"a.json", "a", "a.srt.txt", "srt"})
        EXPECT_EQ(subtitle_syntax(other), std::nullopt) << other;
}
