#pragma once
/// vandrel subtitles: one video to a file or standard output, or many into a folder,
/// through the subtitle tool's actions.

#include "actions/subtitle_fetch.h"
#include "actions/subtitle_files.h"

#include <filesystem>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace vandrel::cli
{

struct SubtitleOptions
{
    std::string engine; ///< --engine: this engine only
    std::vector<std::string> links;
    std::filesystem::path from, out;
    SubtitleFormat format = SubtitleFormat::Json;
    std::vector<std::string> langs;
    std::string translate_to;
    TranslateWith translate_with = TranslateWith::Either;
    bool bilingual = false, force = false, list = false, exclude_generated = false;
    double interval = 15;
    std::size_t max = 0;
};

/// The command and its options, bound to o.
CLI::App* add_subtitles(CLI::App& app, SubtitleOptions& o);

/// Parse done: one video, or a batch, then the files.
int run_subtitles(const SubtitleOptions& o);

} // namespace vandrel::cli
