#pragma once
/// Many videos into one folder, without a window: the folder's checks, one file a video
/// (<id>[.<lang>].<ext>), existing files kept unless forced, a claim on each file while its
/// video is fetched so that two runs share a folder, the fetches spaced, the first block of
/// the site ending the batch, and its summary.

#include "actions/subtitle_fetch.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vandrel
{

/// The links of a list (a --from file): one a line; a byte-order mark, blank lines, lines
/// starting with "#" and the text after " #" left out.
std::vector<std::string> list_items(std::string_view text);

struct BatchOptions
{
    std::filesystem::path folder;
    std::string extension; ///< "srt", ...
    FetchOptions fetch;
    bool force = false;
    double interval_s = 15; ///< from the start of one video's fetch to the next
};

/// What became of a batch.
struct BatchSummary
{
    int total = 0;
    int saved = 0;
    int kept = 0;    ///< files that existed
    int claimed = 0; ///< videos another run was fetching
    int failed = 0;
    /// The class of the first failure of an item, when one failed.
    std::optional<FailureClass> first_failure;
    /// The video the site refused with a block, which ended the batch.
    std::string refused_id;
    int remaining = 0; ///< after the refused one
    /// The one line that says it all: saved, kept, failed, and refused with the id.
    std::string line() const;
};

/// What the batch tells as it goes: one line per item's outcome; failed says whether the
/// line is a failure (always worth saying) or progress.
using BatchEvent = std::function<void(int n, int total, const std::string& line, bool failed)>;

/// Renders the file of one video's fetched subtitles.
using BatchRender = std::function<std::string(const FetchedSubtitles&)>;

/// Throws InputError (Output) when the folder cannot be made or written, with the system's
/// reason, before any request.
void prepare_folder(const std::filesystem::path& folder);

/// The batch of items (links or identifiers) with action; throws nothing for one item's
/// failure, which is told through event.
BatchSummary run_batch(const SubtitleFetch& action, const std::vector<std::string>& items,
                       const BatchOptions& options, const BatchRender& render,
                       const BatchEvent& event);

} // namespace vandrel
