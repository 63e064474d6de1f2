// The translation client's round trip against the loopback fake, beside a bare libcurl
// request of the same shape; and the probe's answer when nothing listens.

#include "fakes/fake_services.h"
#include "net/curl_library.h"
#include "net/http_client.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace
{
// A function-local static starts the fake translator on first use and keeps it for every benchmark
// run.
fake::Translator& service()
{
    static fake::Translator s;
    return s;
}

const std::string kText = "Hello world.\nHow are you?";

void BM_TranslateClient(benchmark::State& state)
{
    // The settings are read once, but each iteration builds a fresh client, so its construction is
    // in the timing.
    const vandrel::TranslateSettings settings = service().settings();
    for (auto _ : state)
        benchmark::DoNotOptimize(vandrel::TranslateClient(settings).translate(kText, "ar"));
}

// A write callback that keeps only the byte count: it appends that many spaces and returns size *
// n, which libcurl needs in order to go on.
std::size_t discard(char*, std::size_t size, std::size_t n, void* out)
{
    static_cast<std::string*>(out)->append(size * n, ' ');
    return size * n;
}

void BM_BareCurl(benchmark::State& state)
{
    // A request of the same shape by hand: the first endpoint of the fake's chain, the query, and
    // kText form-encoded as the body.
    const std::string url = service().settings().chain.at(0).endpoint +
                            "?client=dict-chrome-ex&sl=auto&tl=ar&dt=t&ie=UTF-8&oe=UTF-8";
    const std::string body = "q=Hello%20world.%0AHow%20are%20you%3F";
    for (auto _ : state)
    {
        // A fresh handle each iteration, matching the client that is built anew above.
        CURL* c = curl_easy_init();
        std::string reply;
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
        curl_easy_perform(c);
        curl_easy_cleanup(c);
        benchmark::DoNotOptimize(reply);
    }
}

fake::VideoSite& site()
{
    static fake::VideoSite s;
    return s;
}

void BM_TranscriptFetch(benchmark::State& state)
{
    // The watch page too, so that both sides send the same three requests.
    vandrel::TranscriptSettings settings = site().settings();
    // Always fetching the watch page makes the client send the same three requests as the bare
    // version.
    settings.watch_page = vandrel::WatchPage::Always;
    for (auto _ : state)
    {
        vandrel::TranscriptClient client(settings);
        const auto list = client.list("GoodVideo01");
        benchmark::DoNotOptimize(client.fetch(list, {"en"}));
    }
}

/// The same three requests (watch page, player, track) with bare libcurl, one handle each,
/// the watch page's cookie handed on by hand.
void BM_BareCurlTranscript(benchmark::State& state)
{
    const std::string origin = site().server.origin();
    // The player request's body, sent as the POST body of the second of the three requests.
    const std::string player_body =
        R"({"context":{"client":{"clientName":"ANDROID","clientVersion":"21.26.364"}},"videoId":"GoodVideo01"})";
    for (auto _ : state)
    {
        std::string page, reply, track;
        const auto get = [](const std::string& url, std::string& out, curl_slist* headers,
                            const std::string* body)
        {
            CURL* c = curl_easy_init();
            curl_easy_setopt(c, CURLOPT_URL, url.c_str());
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
            if (body)
                curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
            curl_easy_perform(c);
            curl_easy_cleanup(c);
        };
        // The headers are built anew in each iteration and freed after the three requests, so
        // their cost is timed too. The cookie is set by hand, where the client would take it from
        // the watch page.
        curl_slist* h =
            curl_slist_append(nullptr, "Cookie: SOCS=CAI; VISITOR_INFO1_LIVE=FakeVisitorCookie");
        h = curl_slist_append(h, "X-YouTube-Client-Name: 3");
        h = curl_slist_append(h, "X-YouTube-Client-Version: 21.26.364");
        h = curl_slist_append(
            h, "User-Agent: com.google.android.youtube/21.26.364 (Linux; U; Android 11) gzip");
        h = curl_slist_append(
            h,
            "X-Goog-Visitor-Id: CgtGYWtlVmlzaXRvcijA5LDKBjyjNHLX--F6ASk4kzLmBfuga8uAsrbAJ64tlZPqSJ4MvLrs2C7M_zvZ-8uE1_UMckIZNNvwSPZ1PunwgM2d9c3dZ5aJBBBM6vq4ZoX47v7eEZSi6jLghOdd2fUgiP-9MWPSSuYHLwDnKmV-PRaJtk8CoPtFcvJDlCvVUUWc0sdMZMAHNsclGrG0DQ3zp5vmpj7-7ldOad6s6ncjzBFkWBcY52D3CkJvRlJfx4vZ1CjEnF-wWYbt_tST71qm9uM9jDBtdgIv6KnQXQ20ULRuOI9tlolDM4cx31c2HrZeNqCNIJWhUoWDIAfSg9QHHTF4C54-MLOh6RPOoW7s2j2_gMeVth3fDJCplD6Y1aMKr2UcOVM-PBNAtZoO2UC21MTBetdwQF0Oy4JLdAsIjfXVh6FGLVsTh66iHAV88B1xTcy4d42vZr-36-ryn2BR0k74ArXRE1grmb6HRjMJb50WycJQNStIx6qFnhVhU5WXkrZExmAE9di2Vw9boUpTDjsBvyC8mm5Of0A2p_g2JcM%3D");
        get(origin + "/watch?v=GoodVideo01", page, h, nullptr);
        get(origin + "/youtubei/v1/player?prettyPrint=false", reply, h, &player_body);
        get(origin + "/api/timedtext?v=GoodVideo01&lang=en", track, h, nullptr);
        curl_slist_free_all(h);
        benchmark::DoNotOptimize(track);
    }
}

void BM_ProbeNothingListening(benchmark::State& state)
{
    // closed_port gives a port where nothing listens, so each probe measures how fast a refused
    // connection is reported; 5000 is the timeout in milliseconds.
    const std::string url = "http://127.0.0.1:" + std::to_string(fake::closed_port()) + "/";
    for (auto _ : state)
        benchmark::DoNotOptimize(vandrel::probe_page(url, 5000));
}
} // namespace

BENCHMARK(BM_TranslateClient)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareCurl)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TranscriptFetch)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareCurlTranscript)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
// With no MinTime, the library's default minimum time is used for the probe.
BENCHMARK(BM_ProbeNothingListening)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv)
{
    // The bare libcurl requests go through the same loaded library as the clients.
    vandrel::load_network_library();
    // Initialize reads and removes the benchmark flags from argc and argv before the runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
