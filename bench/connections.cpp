// Connections per action against the loopback fakes, which keep connections open as the
// services do: the subtitle action (probe, visitor data, player, track), a batch of 50
// videos without and with the watch page, the listing of a playlist of 1000, and two
// translations in one run; the requests of a one-hour transcript's translation.

#include "actions/cue_translation.h"
#include "actions/subtitle_batch.h"
#include "fakes/fake_services.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

int main()
{
    fake::VideoSite site;
    const auto settings = fake::settings_for(nullptr, &site);
    vandrel::probe_page(settings.probe.video_site, 5000);
    vandrel::TranscriptClient client(settings.transcript);
    client.fetch(client.list("GoodVideo01"), {"en"});
    std::printf("  subtitle action: %zu requests over %d connection(s) to the video site\n",
                site.server.requests().size(), site.server.accepted());

    // A batch of 50 videos: each costs the player and the track after the run's visitor
    // data, where the watch page made it three.
    for (const auto page : {vandrel::WatchPage::WhenNeeded, vandrel::WatchPage::Always})
    {
        fake::VideoSite batch_site;
        auto batch_settings = fake::settings_for(nullptr, &batch_site);
        batch_settings.transcript.watch_page = page;
        const vandrel::SubtitleFetch action(batch_settings);
        action.probe();
        std::vector<std::string> ids;
        for (int i = 0; i < 50; ++i)
        {
            const std::string n = std::to_string(i);
            ids.push_back("Bt" + std::string(9 - n.size(), '0') + n);
        }
        vandrel::VisitorMemory visitors;
        vandrel::BatchOptions options;
        options.folder = std::filesystem::temp_directory_path() /
                         ("vandrel-bench-" + std::to_string(::getpid()));
        options.extension = "json";
        options.interval_s = 0;
        options.fetch.visitors = &visitors;
        vandrel::prepare_folder(options.folder);
        const vandrel::BatchSummary summary = vandrel::run_batch(
            action, ids, options, [](const vandrel::FetchedSubtitles&) { return std::string("x"); },
            [](int, int, const std::string&, bool) {});
        std::filesystem::remove_all(options.folder);
        std::size_t per_video = 0, once = 0;
        for (const auto& r : batch_site.server.requests())
            (r.path == "/youtubei/v1/player" || r.path == "/api/timedtext" || r.path == "/watch"
                 ? per_video
                 : once) += 1;
        std::printf("  batch of 50 videos, watch page %s: %d saved, %.2f requests a video to the "
                    "video site plus %zu (probe, visitor data), over %d connection(s)\n",
                    page == vandrel::WatchPage::Always ? "always" : "when needed", summary.saved,
                    per_video / 50.0, once, batch_site.server.accepted());
    }

    // A playlist of 1000 videos, 100 a page as the site pages it.
    {
        fake::VideoSite list_site;
        const auto listed =
            vandrel::ListClient(fake::settings_for(nullptr, &list_site).transcript)
                .list(*vandrel::list_link("https://www.youtube.com/playlist?list=PL1000videos01"));
        std::printf("  playlist of 1000 videos: %zu listed in %d requests (at most 11)\n",
                    listed.ids.size(), listed.requests);
    }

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

    // The same talk through each other engine (its language list read once a run beside).
    fake::Engines engines;
    for (const auto& engine : {engines.deepl("good-key-0001:fx"), engines.libretranslate(),
                               engines.ollama("good-model")})
    {
        vandrel::TranslateSettings one = service.settings();
        one.engines = {engine};
        int asked = 0;
        const auto began = std::chrono::steady_clock::now();
        vandrel::translate_cues(hour, "ar", one, nullptr, &asked);
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        std::printf("  the same through %s: %d requests%s, %.1f ms\n",
                    vandrel::engine_title(engine.kind), asked,
                    engine.kind == vandrel::EngineKind::DeepL ? " (at most 18: 50 texts a request)"
                    : engine.kind == vandrel::EngineKind::Ollama
                        ? " (20 lines a request, the batch_lines setting)"
                        : "",
                    took);
    }
    return 0;
}
