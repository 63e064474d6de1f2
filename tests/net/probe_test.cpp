/*
 * Checks the verdicts probe_page gives against fake servers and a closed port, and checks that
 * use_proxy routes both a probe and a translation through one proxy. A server that answers at all,
 * even with a 500 page, counts as online. A refused connection, silence past the timeout and a
 * reply cut short are each reported apart.
 */
#include "fakes/fake_services.h"
#include "net/http_client.h"
#include "net/probe.h"
#include "net/translate_client.h"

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
    // closed_port gives a port with no listener, so the connection fails instead of timing out.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(fake::closed_port()) + "/";

    EXPECT_EQ(probe_page(error_page.origin() + "/", 2000), ProbeResult::Online);
    EXPECT_EQ(probe_page(nowhere, 2000), ProbeResult::ConnectFailed);
    EXPECT_EQ(probe_page("http://no-such-host.invalid/", 2000), ProbeResult::ConnectFailed);
    // The silent server never answers, so a 300 ms limit makes the probe end on its timeout.
    EXPECT_EQ(probe_page(silent.origin() + "/", 300), ProbeResult::TimedOut);
    // A reply cut short is neither a connect failure nor a timeout.
    EXPECT_EQ(probe_page(cut.origin() + "/", 2000), ProbeResult::OtherFailure);
    EXPECT_EQ(error_page.requests().at(0).method, "GET");
}

TEST(Proxy, EveryRequestOfTheRunGoesThroughIt)
{
    fake::Translator proxy; // answers what it is asked for in full, as a proxy passes it on
    ServiceSettings settings = fake::settings_for(&proxy, nullptr);
    // Addresses where nothing listens: only the proxy can answer for them.
    const std::string nowhere = "http://127.0.0.2:" + std::to_string(fake::closed_port());
    settings.probe.search_engine_page = nowhere + "/";
    for (auto& shape : settings.translate.chain)
        shape.endpoint = nowhere + shape.endpoint.substr(shape.endpoint.find("/translate_a/"));
    // The proxy setting applies to the whole process, so it is cleared before any ASSERT can leave
    // the test early.
    use_proxy(proxy.server.origin());
    const ProbeResult probe = probe_page(settings.probe.search_engine_page, 2000);
    BlockMemory memory;
    const std::string translation =
        TranslateClient(settings.translate, memory).translate("hi", "de");
    use_proxy("");
    EXPECT_EQ(probe, ProbeResult::Online);
    EXPECT_EQ(translation, "de:hi");
    const auto requests = proxy.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests)
        EXPECT_EQ(r.proxied_host, nowhere.substr(7)) << r.path;
}
