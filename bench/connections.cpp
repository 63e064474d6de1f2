// Connections per action against the loopback fakes, which keep connections open as the
// services do: the subtitle action (probe, watch page, player, track), and two
// translations in one run; the requests of a one-hour transcript's translation.

#include "actions/cue_translation.h"
#include "fakes/fake_services.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <chrono>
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

    // A one-hour transcript: 900 cues, some 50,000 characters, translated by the service.
    vandrel::Transcript hour;
    std::size_t characters = 0;
    for (int i = 0; i < 900; ++i)
    {
        hour.push_back({"cue " + std::to_string(i) + " " + std::string(50, 'x'), i * 4.0, 3.5});
        characters += hour.back().text.size();
    }
    int requests = 0;
    const auto start = std::chrono::steady_clock::now();
    vandrel::translate_cues(hour, "ar", service.settings(), nullptr, &requests);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  translated subtitles, 900 cues of %zu characters: %d requests (at most %zu), "
                "%.1f ms\n",
                characters, requests, (characters + 4499) / 4500 + 2, ms);
    return 0;
}
