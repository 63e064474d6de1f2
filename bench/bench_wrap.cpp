// Throughput of the subtitle text wrapping on 1, 10 and 100 MB of transcript-like text.

#include "formats/wrap_text.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace
{
/// Running text as a transcript gives it: English and Arabic words, some hyphenated, and
/// the odd line break inside a cue.
std::string transcript_text(std::size_t bytes)
{
    static const char* words[] = {
        "so",      "we",      "talked",     "about",       "the",   "well-known", "result",
        "مرحبا",   "بالعالم", "e-mail",     "and",         "then",  "--",         "okay,",
        "really?", "يوتيوب",  "transcript", "line\nbreak", "x-ray", "twenty-one"};
    std::mt19937 random(7);
    std::string out;
    out.reserve(bytes + 32);
    while (out.size() < bytes)
    {
        out += words[random() % (sizeof words / sizeof *words)];
        out += ' ';
    }
    // Cut at a character boundary: a text of well-formed UTF-8, as transcripts are.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80)
        --end;
    out.resize(end);
    return out;
}

void BM_WrapText(benchmark::State& state)
{
    const std::string text = transcript_text(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(vandrel::wrap_text(text, 280));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
} // namespace

BENCHMARK(BM_WrapText)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK_MAIN();
