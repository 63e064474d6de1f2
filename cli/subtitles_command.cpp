/*
 * Adds the subtitles subcommand and turns its options into a SubtitleRequest. Items come from the
 * arguments, then the --from source; request_of decides whether this is a batch. With --list, the
 * tracks are printed and nothing is fetched; otherwise save_subtitles runs with callbacks that
 * write progress, item lines and warnings to standard error, a single result's bytes go to
 * standard output, and a batch's summary chooses the exit status.
 */
#include "cli/subtitles_command.h"

#include "actions/subtitle_request.h"
#include "actions/translation.h"
#include "cli/command_support.h"
#include "common/text_file.h"
#include "common/texts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>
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
    // 1 MiB is passed as the read limit and checked again after, so a longer text is refused as
    // too long rather than cut.
    constexpr std::size_t kMax = 1 << 20;
    std::string text;
    try
    {
        text = read_stream(o.from, kMax);
    }
    catch (const std::exception& e)
    {
        // A source that cannot be read ends with the bad-input status.
        stop(kBadInput, failure_name(InputFailure::Unreadable), e.what());
    }
    if (text.size() > kMax)
        stop(kBadInput, failure_name(InputFailure::TooLong),
             o.from.string() + " holds more than 1 MiB");
    for (auto& item : list_items(text))
        items.push_back(std::move(item));
    return items;
}

SubtitleRequest request_of(const SubtitleOptions& o, std::vector<std::string> items)
{
    SubtitleRequest r;
    // A batch when there are several items, when --from is given even if it holds one link, or
    // when any item is a list; a lone playlist link is therefore a batch and needs -o.
    r.batch = items.size() > 1 || !o.from.empty() ||
              std::any_of(items.begin(), items.end(), is_list_item);
    r.max_per_list = o.max;
    r.items = std::move(items);
    r.out = o.out;
    r.format = o.format;
    // Empty codes are dropped, so "--lang ar,,en" keeps ar and en in that order.
    for (const auto& code : o.langs)
        if (!code.empty())
            r.fetch.langs.push_back(code);
    r.fetch.manual_only = o.exclude_generated;
    r.fetch.translate_to = o.translate_to;
    r.fetch.translate_with = o.translate_with;
    // --bilingual sets both the fetch's alignment of cues and the request's two-language output.
    r.fetch.aligned = o.bilingual;
    r.bilingual = o.bilingual;
    r.force = o.force;
    r.interval_s = o.interval;
    return r;
}

/// One line a track: code, name, generated or manual, then translatable and default where
/// they apply, tab-separated; a "# <id>" line before each video's when there are several.
void print_tracks(const std::vector<std::pair<std::string, SubtitleFetch::Tracks>>& videos)
{
    std::ostringstream out;
    for (const auto& [id, tracks] : videos)
    {
        // The "# id" line appears only with more than one video, so a single listing is the track
        // lines alone.
        if (videos.size() > 1)
            out << "# " << id << "\n";
        const auto& all = tracks.listing.tracks;
        // "default" goes on the track whose index equals chosen: with chosen 1, the second line
        // carries it.
        for (std::size_t i = 0; i < all.size(); ++i)
            out << all[i].language_code << '\t' << all[i].name << '\t'
                << (all[i].generated ? "generated" : "manual")
                << (all[i].translatable ? "\ttranslatable" : "")
                << (tracks.chosen == i ? "\tdefault" : "") << "\n";
    }
    // The listing is built in memory and written at once, so a write failure ends the command as
    // an output failure.
    put({}, out.str());
}

/// How a batch ends: the block that stopped it, then the summary, always.
int summarised(const BatchSummary& summary)
{
    // A non-empty refused_id means a block stopped the batch: its line comes first, the summary
    // line always follows, and the status is blocked over any other failure.
    if (!summary.refused_id.empty())
        std::cerr << "vandrel: blocked: stopped after " << summary.saved << " saved; "
                  << summary.refused_id << " was refused; " << summary.remaining
                  << " remain (run the same command again later to go on)\n";
    std::cerr << "vandrel: " << summary.line() << "\n";
    if (!summary.refused_id.empty())
        return kBlocked;
    // Without a block, the first failure's status decides, or success when nothing failed.
    return summary.first_failure ? exit_status(*summary.first_failure) : kOk;
}
} // namespace

CLI::App* add_subtitles(CLI::App& app, SubtitleOptions& o)
{
    CLI::App* cmd = app.add_subcommand("subtitles", "Save a video's transcript");
    cmd->add_option("link", o.links,
                    "The videos' links or identifiers, or links of playlists, channels "
                    "(/@handle, /channel/UC…, with /videos, /shorts or /streams) and mixes");
    cmd->add_option("--from", o.from,
                    "A file of links or identifiers, one a line (# starts a comment; - for "
                    "standard input)");
    // CheckedTransformer turns these words into the enum values and rejects any other word as a
    // usage error.
    const std::map<std::string, SubtitleFormat> formats = {{"json", SubtitleFormat::Json},
                                                           {"txt", SubtitleFormat::Txt},
                                                           {"srt", SubtitleFormat::Srt},
                                                           {"vtt", SubtitleFormat::Vtt}};
    cmd->add_option("--format", o.format, "json, txt, srt or vtt (default json)")
        ->transform(CLI::CheckedTransformer(formats));
    cmd->add_option("-o,--output", o.out,
                    "Write to this file instead of standard output; with several videos, the "
                    "folder for their files (<id>.<ext>)");
    // With extra arguments off, "--lang ar VIDEO" takes only ar and leaves VIDEO as a link.
    cmd->add_option("--lang", o.langs,
                    "The track of the first of these languages that has one, as ar,en "
                    "(manual before generated)")
        ->delimiter(',')
        ->allow_extra_args(false); // the next word is a link, not another language
    cmd->add_flag("--exclude-generated", o.exclude_generated,
                  "Manual tracks only, never speech recognition");
    cmd->add_flag("--list", o.list,
                  "Print each video's tracks, one a line, and fetch none: code, name, generated "
                  "or manual, translatable, and default on the one that would be fetched");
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
    // 0 is accepted and means no pause between videos; negative numbers are usage errors.
    cmd->add_option("--interval", o.interval,
                    "Seconds from one video's start to the next (default 15)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_flag("--force", o.force, "Fetch again the videos whose files exist");
    cmd->add_option("--engine", o.engine,
                    "Translate through this engine only: google, deepl, libretranslate or ollama "
                    "(as services.json configures it)")
        ->check(CLI::IsMember({"google", "deepl", "libretranslate", "ollama"}));

    // Only positive counts are accepted; 0 and negatives are usage errors.
    cmd->add_option("--max", o.max,
                    "The first N videos of each playlist, channel or mix (a mix: 25 unless "
                    "given)")
        ->check(CLI::PositiveNumber);
    return cmd;
}

int run_subtitles(const SubtitleOptions& o)
{
    std::vector<std::string> items = items_of(o);
    // Also reached when --from holds only comments or blank lines and no link was given.
    if (items.empty())
        stop(kUsage, "usage", "give a link or --from FILE (see: vandrel subtitles --help)");
    const SubtitleRequest request = request_of(o, std::move(items));
    // --list is handled before the -o requirement, so listing several videos needs no folder.
    if (o.list)
    {
        print_tracks(list_subtitles(context(), request));
        return kOk;
    }
    if (request.batch && o.out.empty())
        stop(kUsage, "usage",
             "several videos or a list need -o FOLDER (see: vandrel subtitles --help)");
    const bool terminal = ::isatty(STDERR_FILENO);
    SubtitleEvents events;
    events.step = [](int step, int of, const std::string& what) { progress(step, of, what); };
    // Failed items are always printed; successful ones only when standard error is a terminal.
    events.item = [terminal](int n, int total, const std::string& line, bool failed)
    {
        if (failed)
            std::cerr << "vandrel: " << line << "\n";
        else if (terminal)
            std::cerr << "[" << n << "/" << total << "] " << line << "\n";
    };
    events.warning = [](const std::string& line) { std::cerr << "vandrel: " << line << "\n"; };
    Startup start = context();
    // Restricts the translation engines of this run's settings alone, before the save starts.
    if (!o.engine.empty())
        only_engine(start.services.translate, o.engine);
    const SubtitleOutcome outcome = save_subtitles(start, request, events);
    // A single video's result comes back as bytes when it is meant for standard output.
    if (outcome.bytes)
        put({}, *outcome.bytes);
    // A batch's status comes from its summary; a single saved video gives success.
    return outcome.batch ? summarised(*outcome.batch) : kOk;
}

} // namespace vandrel::cli
