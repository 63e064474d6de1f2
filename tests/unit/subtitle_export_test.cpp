#include "programs/SubTitle/subtitle_export.h"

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
