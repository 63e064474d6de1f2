#include "fakes/fake_services.h"
#include "net/translate_client.h"

#include "failure_kind.h"
#include <gtest/gtest.h>
#include <thread>

using namespace vandrel;
using Mode = fake::Translator::Mode;

namespace
{
std::optional<TranslateFailure> failure_of(const TranslateClient& client, const std::string& text)
{
    return failure_kind<TranslateFailure>([&] { client.translate(text, "ar"); });
}

/// "path client" of each request that reached the service.
std::vector<std::string> shapes_asked(const fake::Server& server)
{
    std::vector<std::string> out;
    for (const auto& r : server.requests())
        out.push_back(r.method + " " + r.path + " " + r.param("client"));
    return out;
}

const std::string kDict = "POST /translate_a/single dict-chrome-ex";
const std::string kAt = "POST /translate_a/single at";
const std::string kGtx = "POST /translate_a/single gtx";
const std::string kShort = "GET /translate_a/t dict-chrome-ex";
} // namespace

TEST(TranslateClient, PostsTheTextThroughTheFirstShapeAndJoinsTheSegments)
{
    fake::Translator service; // gtx blocked, as in late 2026
    BlockMemory memory;
    const TranslateClient client(service.settings(), memory);
    EXPECT_EQ(client.translate("Hello world.\nHow are you?", "ar"), "مرحبا بالعالم.\nكيف حالك؟");

    // 5000 Arabic letters go whole in one POST body; values are percent-encoded.
    std::string arabic;
    for (int i = 0; i < 5000; ++i)
        arabic += "ب";
    const std::string odd_code = "zh-CN&x=1 ";
    EXPECT_EQ(client.translate(arabic, odd_code), odd_code + ":" + arabic);
    const fake::Request sent = service.server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.param("client"), "dict-chrome-ex");
    EXPECT_EQ(sent.param("q"), arabic);
    EXPECT_EQ(sent.param("tl"), odd_code);
    EXPECT_EQ(sent.param("sl"), "auto");
    EXPECT_EQ(sent.query.find("q="), std::string::npos);
    EXPECT_NE(sent.headers.at("user-agent").find("Mozilla/5.0"), std::string::npos);
    EXPECT_EQ(shapes_asked(service.server), std::vector<std::string>(2, kDict));

    service.mode = Mode::NullSegment;
    EXPECT_EQ(client.translate("a\nb", "fr"), "fr:a\nfr:b");
}

TEST(TranslateClient, WalksTheChainOncePerShapeAndRemembersBlockedShapes)
{
    fake::Translator service;
    service.set_blocked_clients({"gtx", "dict-chrome-ex", "at"});
    BlockMemory memory;
    const TranslateClient client(service.settings(), memory);
    EXPECT_EQ(client.translate("Hello", "de"), "de:Hello");
    EXPECT_EQ(shapes_asked(service.server), (std::vector<std::string>{kDict, kAt, kGtx, kShort}));

    // The blocked shapes cost nothing on the next request, from any client of the run.
    service.server.clear_requests();
    EXPECT_EQ(TranslateClient(service.settings(), memory).translate("Again", "de"), "de:Again");
    EXPECT_EQ(shapes_asked(service.server), std::vector<std::string>{kShort});

    // A text too long for an address, or holding a line break, never goes to translate_a/t,
    // which would drop it; every shape it may take is remembered as blocked, so each is
    // asked again, once.
    for (const std::string& text : {std::string(3000, 'a'), std::string("two\nlines")})
    {
        service.server.clear_requests();
        EXPECT_EQ(failure_of(client, text), TranslateFailure::AllBlocked);
        EXPECT_EQ(shapes_asked(service.server), (std::vector<std::string>{kDict, kAt, kGtx}));
    }

    service.server.clear_requests();
    service.mode = Mode::BlockedBoth;
    BlockMemory third;
    EXPECT_EQ(failure_of(TranslateClient(service.settings(), third), "Hello"),
              TranslateFailure::AllBlocked);
    EXPECT_EQ(service.server.requests().size(), 4u);

    // Every shape blocked for one request, then answering: the next request gets through,
    // through the first shape, which is then asked first again.
    service.mode = Mode::Normal;
    service.set_blocked_clients({});
    service.server.clear_requests();
    EXPECT_EQ(TranslateClient(service.settings(), third).translate("Back", "de"), "de:Back");
    EXPECT_EQ(TranslateClient(service.settings(), third).translate("Again", "de"), "de:Again");
    EXPECT_EQ(shapes_asked(service.server), (std::vector<std::string>{kDict, kDict}));
}

TEST(TranslateClient, ABlockIsForgottenAfterAWhile)
{
    fake::Translator service;
    TranslateSettings settings = service.settings();
    settings.block_memory_s = 1;
    BlockMemory memory;
    const TranslateClient client(settings, memory);
    service.block_next = 1; // a 429 once, then the service answers again
    EXPECT_EQ(client.translate("One", "de"), "de:One");
    EXPECT_EQ(client.translate("Two", "de"), "de:Two");
    EXPECT_EQ(shapes_asked(service.server), (std::vector<std::string>{kDict, kAt, kAt}));

    // Once the memory has run out, the first shape is asked again.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    while (memory.blocked(settings.chain[0], std::chrono::seconds(settings.block_memory_s)))
    {
        ASSERT_LT(std::chrono::steady_clock::now(), until);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    service.server.clear_requests();
    EXPECT_EQ(client.translate("Three", "de"), "de:Three");
    EXPECT_EQ(shapes_asked(service.server), std::vector<std::string>{kDict});
}

TEST(TranslateClient, ARedirectToTheBlockPageIsABlockNeverFollowed)
{
    fake::Translator service;
    service.mode = Mode::SorryRedirect;
    BlockMemory memory;
    // Every /single shape is sent to www.google.com/sorry/: the short GET answers.
    EXPECT_EQ(TranslateClient(service.settings(), memory).translate("Hi", "de"), "de:Hi");
    EXPECT_EQ(shapes_asked(service.server), (std::vector<std::string>{kDict, kAt, kGtx, kShort}));

    // translate_a/t by POST, as a hand-written settings file cannot say but a fake can ask.
    service.mode = Mode::Normal;
    service.server.clear_requests();
    TranslateSettings t_by_post = service.settings();
    TranslateShape shape = t_by_post.chain.back();
    shape.method = ShapeMethod::Post;
    EXPECT_EQ(failure_kind<TranslateFailure>(
                  [&] { TranslateClient(t_by_post, memory).translate_with(shape, "Hi", "de"); }),
              TranslateFailure::Blocked);
    EXPECT_EQ(service.server.requests().size(), 1u);
}

TEST(TranslateClient, OnlyABlockReplyMovesOn)
{
    fake::Translator service;
    TranslateSettings settings = service.settings();
    settings.timeout_ms = 300;
    // Block pages and HTML in place of data move on to the short GET, which answers.
    for (const Mode mode : {Mode::Blocked, Mode::Automated, Mode::Html200})
    {
        service.server.clear_requests();
        service.mode = mode;
        BlockMemory memory;
        EXPECT_EQ(TranslateClient(settings, memory).translate("Hi", "de"), "de:Hi");
        EXPECT_EQ(shapes_asked(service.server),
                  (std::vector<std::string>{kDict, kAt, kGtx, kShort}));
    }
    const std::pair<Mode, TranslateFailure> ends[] = {
        {Mode::BadRequest, TranslateFailure::Rejected},
        {Mode::ServerError, TranslateFailure::ServiceError},
        {Mode::TranslitOnly, TranslateFailure::BadReply},
        {Mode::Huge, TranslateFailure::TooLarge},
        {Mode::Bloated, TranslateFailure::BadReply}, // out of all proportion to "Hello"
        {Mode::Silent, TranslateFailure::Network},
        {Mode::RedirectAway, TranslateFailure::OffHost},
    };
    for (const auto& [mode, kind] : ends)
    {
        service.server.clear_requests();
        service.mode = mode;
        BlockMemory memory;
        EXPECT_EQ(failure_of(TranslateClient(settings, memory), "Hello"), kind)
            << static_cast<int>(mode);
        EXPECT_EQ(service.server.requests().size(), 1u) << static_cast<int>(mode);
    }
    TranslateSettings nowhere = settings;
    nowhere.chain.resize(1);
    nowhere.chain[0].endpoint = "http://127.0.0.1:" + std::to_string(fake::closed_port()) + "/x";
    BlockMemory memory;
    EXPECT_EQ(failure_of(TranslateClient(nowhere, memory), "Hello"), TranslateFailure::Network);
}
