#include "net/translate_error.h"
#include "net/translate_reply.h"

#include "unit/fixture.h"

#include "failure_kind.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
std::optional<TranslateFailure> failure_of(const std::string& body)
{
    return failure_kind<TranslateFailure>([&] { parse_single_reply(body, false); });
}
} // namespace

TEST(TranslateReply, ConcatenatesSegmentsAndSkipsNullRows)
{
    EXPECT_EQ(parse_single_reply(fixture("google/single_gtx_array.json"), false),
              "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_t_reply(fixture("google/t_auto.json")), "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_t_reply(fixture("google/t_fixed.json")), "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_single_reply("[null,null,\"en\"]", true), "");
}

TEST(TranslateReply, TellsFailuresApart)
{
    EXPECT_EQ(failure_of(fixture("google/sorry_429.html")), TranslateFailure::HtmlPage);
    EXPECT_EQ(failure_of(""), TranslateFailure::HtmlPage);
    EXPECT_EQ(failure_of("[null,null,\"en\"]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[[1,2]]]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[\"x\"]]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[[\"cut"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of(fixture("google/single_dj1.json")), TranslateFailure::HtmlPage);
}
