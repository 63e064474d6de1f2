// Connections per action against the loopback fakes, which keep connections open as the
// services do: the subtitle action (probe, watch page, player, track), and two
// translations in one run.

#include "fakes/fake_services.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <cstdio>

int main()
{
    fake::VideoSite site;
    const auto settings = fake::settings_for(nullptr, &site);
    vandrel::probe_page(settings.probe.video_site, 5000);
    vandrel::TranscriptClient client(settings.transcript);
    client.fetch(client.list("GoodVideo01"), {"en"});
    std::printf("  subtitle action: %zu requests over %d connection(s) to the video site\n",
                site.server.requests().size(), site.server.accepted());

    fake::Translator service;
    vandrel::TranslateClient(service.settings()).translate("one", "de");
    const int first = service.server.accepted();
    vandrel::TranslateClient(service.settings()).translate("two", "de");
    std::printf("  translations: the first opened %d connection(s), the second %d more\n", first,
                service.server.accepted() - first);
    return 0;
}
