#include "fakes/fake_http.h"
#include "net/probe.h"

#include <gtest/gtest.h>

using namespace vandrel;

TEST(Probe, AnyReplyIsOnlineAndFailuresAreToldApart)
{
    fake::Server error_page(
        [](const fake::Request&) {
            return fake::Reply{500, "text/html", "<html>down</html>", fake::Reply::Mode::Normal};
        });
    fake::Server silent(
        [](const fake::Request&) {
            return fake::Reply{200, "", "", fake::Reply::Mode::Silent};
        });
    fake::Server cut(
        [](const fake::Request&) {
            return fake::Reply{200, "text/html", "<html>half", fake::Reply::Mode::CutShort};
        });
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(fake::closed_port()) + "/";

    EXPECT_EQ(probe_page(error_page.origin() + "/", 2000), ProbeResult::Online);
    EXPECT_EQ(probe_page(nowhere, 2000), ProbeResult::ConnectFailed);
    EXPECT_EQ(probe_page("http://no-such-host.invalid/", 2000), ProbeResult::ConnectFailed);
    EXPECT_EQ(probe_page(silent.origin() + "/", 300), ProbeResult::TimedOut);
    EXPECT_EQ(probe_page(cut.origin() + "/", 2000), ProbeResult::OtherFailure);
    EXPECT_EQ(error_page.requests().at(0).method, "GET");
}
