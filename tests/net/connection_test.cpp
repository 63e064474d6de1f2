#include "fakes/fake_services.h"
#include "net/curl_library.h"
#include "net/http_client.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace vandrel;

TEST(Connections, OnePerHostForTheRun)
{
    // The subtitle action: the probe, the watch page, the player and the track.
    fake::VideoSite site;
    const ServiceSettings settings = fake::settings_for(nullptr, &site);
    EXPECT_EQ(probe_page(settings.probe.video_site, 2000), ProbeResult::Online);
    TranscriptClient client(settings.transcript);
    const TranscriptList list = client.list("GoodVideo01");
    client.fetch(list, {"en"});
    EXPECT_EQ(site.server.requests().size(), 4u);
    EXPECT_EQ(site.server.accepted(), 1);

    // A second translation in the run opens no new connection; clients stay one a request.
    fake::Translator service;
    BlockMemory memory;
    TranslateClient(service.settings(), memory).translate("one", "de");
    const int after_first = service.server.accepted();
    TranslateClient(service.settings(), memory).translate("two", "de");
    EXPECT_EQ(service.server.accepted(), after_first);
    EXPECT_EQ(after_first, 1);
}

TEST(NetworkLibrary, LoadedOnFirstUseWithAClearFailure)
{
    // In a process of its own, started afresh, so that nothing has loaded the library yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string why;
            const bool missing = !load_network_library("libvandrel-no-such-curl.so.9", &why);
            const bool said = why.find("cannot load the network library") != std::string::npos;
            const bool loaded = load_network_library(kCurlLibrary) != nullptr;
            std::exit(missing && said && loaded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
