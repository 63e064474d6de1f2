/*
 * Tests for the translate reply parsers and the block-redirect check. Fixture bodies and inline
 * JSON go to parse_single_reply and parse_t_reply, which must return the joined translation text.
 * Failures are classed through failure_kind as HtmlPage or BadReply. is_block_redirect is checked
 * against one own endpoint URL.
 */
#include "net/translate_client.h"
#include "services/translate_error.h"
#include "services/translate_reply.h"

#include "unit/fixture.h"

#include "failure_kind.h"
#include <gtest/gtest.h>

using namespace vandrel;

namespace
{
// Runs parse_single_reply with false as its flag and returns the failure kind that failure_kind
// reports, so tests can compare it to a TranslateFailure.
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
    // With true, a reply without segment rows gives an empty string; the same body with false is
    // BadReply.
    EXPECT_EQ(parse_single_reply("[null,null,\"en\"]", true), "");
}

TEST(TranslateReply, TellsFailuresApart)
{
    EXPECT_EQ(failure_of(fixture("google/sorry_429.html")), TranslateFailure::HtmlPage);
    // An empty body is classed as HtmlPage, not BadReply.
    EXPECT_EQ(failure_of(""), TranslateFailure::HtmlPage);
    EXPECT_EQ(failure_of("[null,null,\"en\"]"), TranslateFailure::BadReply);
    // Transliteration rows alone: no translation, unless there was nothing to translate.
    const std::string translit = "[[[null,null,\"marhaban\"],[null,null,\"x\"]],null,\"en\"]";
    EXPECT_EQ(failure_of(translit), TranslateFailure::BadReply);
    EXPECT_EQ(parse_single_reply(translit, true), "");
    EXPECT_EQ(failure_of("[[[1,2]]]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[\"x\"]]"), TranslateFailure::BadReply);
    // Truncated JSON is BadReply.
    EXPECT_EQ(failure_of("[[[\"cut"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of(fixture("google/single_dj1.json")), TranslateFailure::HtmlPage);
}

TEST(TranslateReply, RedirectsToTheBlockPage)
{
    // A /sorry/ path on this same host and port also counts as a block page.
    const std::vector<std::string> own = {"http://127.0.0.1:5000/translate_a/t"};
    for (const char* blocked :
         {"https://www.google.com/sorry/index?continue=https://clients5.google.com/x",
          "https://translate.googleapis.com/sorry/index", "https://www.google.co.uk/sorry/",
          "https://google.de/sorry/index", "http://127.0.0.1:5000/sorry/index?q=1"})
        EXPECT_TRUE(is_block_redirect(blocked, own)) << blocked;
    // Lookalikes must fail: sorry only in the query, foreign hosts, a host with google.com as a
    // leading label, another loopback address, a longer path segment, or a relative URL.
    for (const char* other :
         {"https://www.google.com/search?q=sorry", "https://evil.example/sorry/index",
          "https://google.com.evil.example/sorry/index", "http://127.0.0.2:5000/sorry/index",
          "https://www.google.com/sorryx/", "/sorry/index"})
        EXPECT_FALSE(is_block_redirect(other, own)) << other;
}
