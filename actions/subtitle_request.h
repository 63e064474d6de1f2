#pragma once
/// The subtitle command's whole work, without a command line: one video to a file or to the
/// caller, or many into a folder; every input checked before the first request, the video
/// site probed, the files made in the format asked. Throws the failure that ends it
/// (InputError, ProbeError, TranscriptError, TranslateError, FileError).

#include "actions/startup.h"
#include "actions/subtitle_batch.h"
#include "actions/subtitle_files.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vandrel
{

struct SubtitleRequest
{
    /// Links or identifiers of videos, or links of playlists, mixes and channels, whose
    /// videos are fetched in the list's order.
    std::vector<std::string> items;
    bool batch = false; ///< many videos into the folder out, whatever their number
    /// The first videos of each list; 0 for all (a mix: transcript.mix_length).
    std::size_t max_per_list = 0;
    std::filesystem::path out; ///< the file (or folder); empty for the caller's bytes
    SubtitleFormat format = SubtitleFormat::Json;
    FetchOptions fetch;
    bool bilingual = false;
    bool force = false;
    double interval_s = 15;
};

struct SubtitleEvents
{
    /// One video's steps (probe, fetch, write), as "step of 3".
    std::function<void(int step, int of, const std::string& what)> step = [](int, int, auto&) {};
    /// A batch's items as they end (see run_batch).
    BatchEvent item = [](int, int, const std::string&, bool) {};
    /// What the user should know although the work went on.
    std::function<void(const std::string& line)> warning = [](const std::string&) {};
};

struct SubtitleOutcome
{
    /// One video without a file: its bytes for the caller to write.
    std::optional<std::string> bytes;
    /// Many videos: what became of them.
    std::optional<BatchSummary> batch;
};

SubtitleOutcome save_subtitles(const Startup& start, const SubtitleRequest& request,
                               const SubtitleEvents& events = {});

/// Whether an item names a list rather than one video: its videos go in a batch.
bool is_list_item(const std::string& item);

/// Each video's tracks and the one that save_subtitles would fetch, in the order of the
/// items; every link checked before the probe, no track fetched. Throws as save_subtitles.
std::vector<std::pair<std::string, SubtitleFetch::Tracks>>
list_subtitles(const Startup& start, const SubtitleRequest& request);

} // namespace vandrel
