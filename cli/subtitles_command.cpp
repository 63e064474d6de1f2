#include "cli/subtitles_command.h"

#include "actions/subtitle_batch.h"
#include "cli/command_support.h"
#include "common/text_file.h"
#include "common/texts.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <unistd.h>

namespace vandrel::cli
{
namespace
{
/// The links of the command line, then those of --from: a file, a FIFO, a pipe or "-" for
/// standard input, one link a line (see list_items).
std::vector<std::string> items_of(const SubtitleOptions& o)
{
    std::vector<std::string> items = o.links;
    if (o.from.empty())
        return items;
    constexpr std::size_t kMax = 1 << 20;
    std::string text;
    try
    {
        text = read_stream(o.from, kMax);
    }
    catch (const std::exception& e)
    {
        stop(kBadInput, failure_name(InputFailure::Unreadable), e.what());
    }
    if (text.size() > kMax)
        stop(kBadInput, failure_name(InputFailure::TooLong),
             o.from.string() + " holds more than 1 MiB");
    for (auto& item : list_items(text))
        items.push_back(std::move(item));
    return items;
}

FetchOptions fetch_options(const SubtitleOptions& o)
{
    FetchOptions options;
    options.lang = o.lang;
    options.translate_to = o.translate_to;
    options.translate_with = o.translate_with;
    options.aligned = o.bilingual;
    return options;
}

/// The subtitle action with the settings in force, once the translation's code is checked
/// and the probe has found the video site; steps: the probe said as the first of three.
SubtitleFetch ready_to_fetch(const SubtitleOptions& o, bool steps)
{
    const Startup c = context();
    if (!o.translate_to.empty())
        check_code(c, o.translate_to);
    SubtitleFetch action(c.services);
    if (steps)
        progress(1, 3, "probing " + c.services.probe.video_site);
    const ProbeResult probed = action.probe();
    if (const auto proxy = proxy_report(probed, c.services.network.proxy))
        stop(*proxy);
    if (probed != ProbeResult::Online)
        stop(kOffline, "offline", texts::kOfflineVideo);
    return action;
}

/// One video to standard output or one file.
int one_video(const SubtitleOptions& o, const std::string& link)
{
    std::string id;
    try
    {
        id = SubtitleFetch::check_link(link);
    }
    catch (const InputError& e)
    {
        stop(report(e));
    }
    check_output(o.out);
    const SubtitleFetch action = ready_to_fetch(o, true);
    FetchedSubtitles got;
    try
    {
        progress(2, 3, "fetching the transcript of " + id);
        got = action.fetch(id, fetch_options(o));
    }
    catch (const std::exception& e)
    {
        stop(report(e));
    }
    if (got.account_failure)
        std::cerr << "vandrel: " << account_warning(*got.account_failure) << "\n";
    progress(3, 3, "writing");
    put(o.out, subtitle_file(got, o.format, o.bilingual));
    return kOk;
}

/// Several videos into one folder, spaced, stopping at the first refusal of the site.
int many_videos(const SubtitleOptions& o, const std::vector<std::string>& items)
{
    if (o.out.empty())
        stop(kUsage, "usage", "several videos need -o FOLDER (see: vandrel subtitles --help)");
    BatchOptions options;
    options.folder = o.out;
    options.extension = extension(o.format);
    options.fetch = fetch_options(o);
    options.force = o.force;
    options.interval_s = o.interval;
    try
    {
        prepare_folder(options.folder);
    }
    catch (const InputError& e)
    {
        stop(kBadInput, failure_name(e.kind()), e.what());
    }
    const SubtitleFetch action = ready_to_fetch(o, false);
    const bool terminal = ::isatty(STDERR_FILENO);
    BatchSummary summary;
    try
    {
        summary = run_batch(
            action, items, options,
            [&](const FetchedSubtitles& got) { return subtitle_file(got, o.format, o.bilingual); },
            [&](int n, int total, const std::string& line, bool failed)
            {
                if (failed)
                    std::cerr << "vandrel: " << line << "\n";
                else if (terminal)
                    std::cerr << "[" << n << "/" << total << "] " << line << "\n";
            });
    }
    catch (const FileError& e)
    {
        stop(kServiceFailure, failure_name(InputFailure::Output), e.what());
    }
    if (!summary.refused_id.empty())
        std::cerr << "vandrel: blocked: stopped after " << summary.saved << " saved; "
                  << summary.refused_id << " was refused; " << summary.remaining
                  << " remain (run the same command again later to go on)\n";
    std::cerr << "vandrel: " << summary.line() << "\n";
    if (!summary.refused_id.empty())
        return kBlocked;
    return summary.first_failure ? exit_status(*summary.first_failure) : kOk;
}
} // namespace

CLI::App* add_subtitles(CLI::App& app, SubtitleOptions& o)
{
    CLI::App* cmd = app.add_subcommand("subtitles", "Save a video's transcript");
    cmd->add_option("link", o.links, "The videos' links or identifiers");
    cmd->add_option("--from", o.from,
                    "A file of links or identifiers, one a line (# starts a comment; - for "
                    "standard input)");
    const std::map<std::string, SubtitleFormat> formats = {{"json", SubtitleFormat::Json},
                                                           {"txt", SubtitleFormat::Txt},
                                                           {"srt", SubtitleFormat::Srt},
                                                           {"vtt", SubtitleFormat::Vtt}};
    cmd->add_option("--format", o.format, "json, txt, srt or vtt (default json)")
        ->transform(CLI::CheckedTransformer(formats));
    cmd->add_option("-o,--output", o.out,
                    "Write to this file instead of standard output; with several videos, the "
                    "folder for their files (<id>.<ext>)");
    cmd->add_option("--lang", o.lang, "The track of this language (manual before generated)");
    cmd->add_option("--translate-to", o.translate_to,
                    "The subtitles in this language: the video site's translation where the "
                    "track allows it and the site answers, else ours");
    const std::map<std::string, TranslateWith> who = {{"either", TranslateWith::Either},
                                                      {"site", TranslateWith::Site},
                                                      {"service", TranslateWith::Service}};
    cmd->add_option("--translate-with", o.translate_with, "site or service: only that one")
        ->transform(CLI::CheckedTransformer(who));
    cmd->add_flag("--bilingual", o.bilingual,
                  "Each cue as its original line followed by its translation");
    cmd->add_option("--interval", o.interval,
                    "Seconds from one video's start to the next (default 15)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_flag("--force", o.force, "Fetch again the videos whose files exist");
    return cmd;
}

int run_subtitles(const SubtitleOptions& o)
{
    const std::vector<std::string> items = items_of(o);
    if (items.empty())
        stop(kUsage, "usage", "give a link or --from FILE (see: vandrel subtitles --help)");
    if (items.size() == 1 && o.from.empty())
        return one_video(o, items[0]);
    return many_videos(o, items);
}

} // namespace vandrel::cli
