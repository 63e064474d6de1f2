#include "net/translate_error.h"
#include "net/translate_reply.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vandrel;

namespace
{
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(VANDREL_FIXTURES) + "/service-replies/google/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TranslateFailure failure_of(const std::string& body)
{
    try
    {
        parse_single_reply(body, false);
    }
    catch (const TranslateError& e)
    {
        return e.kind();
    }
    ADD_FAILURE() << "no failure for " << body;
    return TranslateFailure::Network;
}
} // namespace

TEST(TranslateReply, ConcatenatesSegmentsAndSkipsNullRows)
{
    EXPECT_EQ(parse_single_reply(fixture("single_gtx_array.json"), false),
              "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_t_reply(fixture("t_auto.json")), "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_t_reply(fixture("t_fixed.json")), "مرحبا بالعالم.\nكيف حالك؟");
    EXPECT_EQ(parse_single_reply("[null,null,\"en\"]", true), "");
}

TEST(TranslateReply, TellsFailuresApart)
{
    EXPECT_EQ(failure_of(fixture("sorry_429.html")), TranslateFailure::HtmlPage);
    EXPECT_EQ(failure_of(""), TranslateFailure::HtmlPage);
    EXPECT_EQ(failure_of("[null,null,\"en\"]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[[1,2]]]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[\"x\"]]"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of("[[[\"cut"), TranslateFailure::BadReply);
    EXPECT_EQ(failure_of(fixture("single_dj1.json")), TranslateFailure::HtmlPage);
}
