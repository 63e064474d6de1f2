#include "fakes/fake_services.h"
#include "net/translate_client.h"

#include "failure_kind.h"
#include <gtest/gtest.h>

using namespace vandrel;
using Mode = fake::Translator::Mode;

namespace
{
std::optional<TranslateFailure> failure_of(const TranslateClient& client, const std::string& text)
{
    return failure_kind<TranslateFailure>([&] { client.translate(text, "ar"); });
}
} // namespace

TEST(TranslateClient, PostsTheTextAndJoinsTheSegments)
{
    fake::Translator service;
    const TranslateClient client(service.settings());
    EXPECT_EQ(client.translate("Hello world.\nHow are you?", "ar"), "مرحبا بالعالم.\nكيف حالك؟");

    // 5000 Arabic letters go whole in one POST body; values are percent-encoded.
    std::string arabic;
    for (int i = 0; i < 5000; ++i)
        arabic += "ب";
    const std::string odd_code = "zh-CN&x=1 ";
    EXPECT_EQ(client.translate(arabic, odd_code), odd_code + ":" + arabic);
    const fake::Request sent = service.server.requests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.param("q"), arabic);
    EXPECT_EQ(sent.param("tl"), odd_code);
    EXPECT_EQ(sent.param("sl"), "auto");
    EXPECT_EQ(sent.query.find("q="), std::string::npos);
    EXPECT_NE(sent.headers.at("user-agent").find("Mozilla/5.0"), std::string::npos);

    service.mode = Mode::NullSegment;
    EXPECT_EQ(client.translate("a\nb", "fr"), "fr:a\nfr:b");
}

TEST(TranslateClient, BlockPageFallsBackOnce)
{
    fake::Translator service;
    const TranslateClient client(service.settings());
    service.mode = Mode::Blocked;
    EXPECT_EQ(client.translate("Hello", "de"), "de:Hello");
    ASSERT_EQ(service.server.requests().size(), 2u);
    EXPECT_EQ(service.server.requests()[1].path, "/translate_a/t");

    service.server.clear_requests();
    service.mode = Mode::BlockedBoth;
    EXPECT_EQ(failure_of(client, "Hello"), TranslateFailure::Blocked);
    EXPECT_EQ(service.server.requests().size(), 2u);

    // A text too long for a GET address is not retried.
    service.server.clear_requests();
    EXPECT_EQ(failure_of(client, std::string(3000, 'a')), TranslateFailure::Blocked);
    EXPECT_EQ(service.server.requests().size(), 1u);
}

TEST(TranslateClient, FailureKinds)
{
    fake::Translator service;
    TranslateSettings settings = service.settings();
    settings.timeout_ms = 300;
    const TranslateClient client(settings);
    const std::pair<Mode, TranslateFailure> cases[] = {
        {Mode::Html200, TranslateFailure::HtmlPage},
        {Mode::ServerError, TranslateFailure::ServiceError},
        {Mode::Huge, TranslateFailure::TooLarge},
        {Mode::Silent, TranslateFailure::Network},
    };
    for (const auto& [mode, kind] : cases)
    {
        service.mode = mode;
        EXPECT_EQ(failure_of(client, "Hello"), kind) << static_cast<int>(mode);
    }
    TranslateSettings nowhere = settings;
    nowhere.endpoint = "http://127.0.0.1:" + std::to_string(fake::closed_port()) + "/x";
    EXPECT_EQ(failure_of(TranslateClient(nowhere), "Hello"), TranslateFailure::Network);
}
