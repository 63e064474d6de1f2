/*
 * Runs the subtitle command: one video to a file or to the caller's bytes, many videos into a
 * folder, or only the listing of tracks. Each path checks its inputs before any request.
 * ready_to_fetch then checks the translation code and probes the video site, and only after that
 * are transcripts asked. A batch first expands list links into video identifiers, then hands them
 * to run_batch with subtitle_file as the writer of each file. Failures are thrown, not returned.
 */
#include "actions/subtitle_request.h"

#include "actions/failure_report.h"
#include "common/text_file.h"
#include "common/utf8.h"
#include "formats/video_link.h"

#include <algorithm>

namespace vandrel
{
namespace
{
/// The translation's code is one of the catalogue's, and the video site answers the probe.
SubtitleFetch ready_to_fetch(const Startup& start, const SubtitleRequest& request,
                             const SubtitleEvents& events, bool steps)
{
    // The code is checked before the probe, so a bad code fails without any network request.
    if (!request.fetch.translate_to.empty())
        check_catalogue_code(start, request.fetch.translate_to);
    SubtitleFetch action(start.services);
    if (steps)
        events.step(1, 3, "probing " + start.services.probe.video_site);
    // A failure found by the probe ends the request here, before any transcript is asked.
    if (const auto failed =
            probe_failure(action.probe(), ProbeFailure::VideoSite, start.services.network.proxy))
        throw *failed;
    return action;
}

SubtitleOutcome one_video(const Startup& start, const SubtitleRequest& request,
                          const SubtitleEvents& events)
{
    // Only the first item counts for one video; at() throws std::out_of_range when there are no
    // items.
    const std::string id = SubtitleFetch::check_link(request.items.at(0));
    // The output path is checked before the probe and the fetch, so an unwritable path fails
    // early, with its FileError rethrown as InputError (Output).
    if (!request.out.empty())
        try
        {
            check_writable(request.out);
        }
        catch (const FileError& e)
        {
            throw InputError(InputFailure::Output, e.what());
        }
    const SubtitleFetch action = ready_to_fetch(start, request, events, true);
    events.step(2, 3, "fetching the transcript of " + id);
    const FetchedSubtitles got = action.fetch(id, request.fetch);
    // The signed-in route's failure is only a warning here, since the fetch still returned
    // subtitles.
    if (got.account_failure)
        events.warning(account_warning(*got.account_failure));
    events.step(3, 3, "writing");
    const RtlMarks marks = start.services.subtitles.rtl_marks;
    std::string bytes = subtitle_file(got, request.format, request.bilingual, marks);
    SubtitleOutcome outcome;
    // Without an out path, the bytes go back to the caller and nothing is written.
    if (request.out.empty())
        outcome.bytes = std::move(bytes);
    else
        write_text_file(request.out, bytes);
    return outcome;
}

/// The items with each list replaced by its videos, asked one page after another before
/// the first transcript; a video already there keeps its first place.
std::vector<std::string> expanded(const SubtitleFetch& action, const SubtitleRequest& request,
                                  const SubtitleEvents& events)
{
    std::vector<std::string> out;
    // Duplicates are found by the identifier read from the item. An item whose identifier cannot
    // be read is added as it stands every time, repeats included. For example, the items "a", a
    // link of a, and a list holding a give one a, in the first place.
    const auto add = [&out](const std::string& item)
    {
        const auto id = video_id_from_link(item);
        if (!id || std::find(out.begin(), out.end(), *id) == out.end())
            out.push_back(id ? *id : item);
    };
    for (const auto& item : request.items)
    {
        const std::optional<ListLink> list = list_link(item);
        if (!list)
        {
            add(item);
            continue;
        }
        // Every list is asked before any transcript, so a failing list ends the whole batch before
        // its first video.
        const ListedVideos listed = action.list_videos(*list, request.max_per_list);
        for (const auto& w : listed.warnings)
            events.warning(w);
        // One line per list reports how many videos it gave, after the max_per_list limit.
        events.warning(std::string(utf8::trim(item)) + ": " + std::to_string(listed.ids.size()) +
                       " videos");
        for (const auto& id : listed.ids)
            add(id);
    }
    return out;
}
} // namespace

bool is_list_item(const std::string& item)
{
    return list_link(item).has_value();
}

SubtitleOutcome save_subtitles(const Startup& start, const SubtitleRequest& request,
                               const SubtitleEvents& events)
{
    if (!request.batch)
        return one_video(start, request, events);
    // In a batch, out names the folder rather than a file.
    BatchOptions options;
    options.folder = request.out;
    options.extension = extension(request.format);
    options.fetch = request.fetch;
    options.force = request.force;
    options.interval_s = request.interval_s;
    // The folder is prepared before the probe, so a bad folder fails with no network request.
    prepare_folder(options.folder);
    // No step events in a batch; the item events report progress instead.
    const SubtitleFetch action = ready_to_fetch(start, request, events, false);
    const std::vector<std::string> items = expanded(action, request, events);
    SubtitleOutcome outcome;
    const RtlMarks marks = start.services.subtitles.rtl_marks;
    outcome.batch = run_batch(
        action, items, options,
        [&request, marks](const FetchedSubtitles& got)
        { return subtitle_file(got, request.format, request.bilingual, marks); },
        events.item);
    return outcome;
}

std::vector<std::pair<std::string, SubtitleFetch::Tracks>>
list_subtitles(const Startup& start, const SubtitleRequest& request)
{
    // Every link is checked before the probe, so one bad item throws InputError with nothing sent.
    std::vector<std::string> ids;
    for (const auto& item : request.items)
        ids.push_back(SubtitleFetch::check_link(item));
    // Default events, since steps is false and this path reports nothing.
    const SubtitleFetch action = ready_to_fetch(start, request, {}, false);
    std::vector<std::pair<std::string, SubtitleFetch::Tracks>> out;
    for (const auto& id : ids)
        out.emplace_back(id, action.list(id, request.fetch));
    return out;
}

} // namespace vandrel
