#include "cli/command_line.h"

#include "actions/failure_report.h"
#include "actions/service_check.h"
#include "actions/startup.h"
#include "actions/subtitle_batch.h"
#include "actions/subtitle_fetch.h"
#include "actions/translation.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "common/utf8.h"
#include "formats/cue_batches.h"
#include "formats/language_lists.h"
#include "formats/subtitle_export.h"
#include "net/http_client.h"
#include "net/probe.h"
#include "paths/get_paths.h"
#include "paths/startup_paths.h"
#include "services/service_settings_file.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vandrel::cli
{
namespace
{
/// A failure that ends the command: its exit status and its one line.
struct Stop
{
    int status;
    std::string kind;
    std::string text;
};

[[noreturn]] void stop(int status, std::string kind, std::string text)
{
    throw Stop{status, std::move(kind), std::move(text)};
}

/// What every command works with: the resolved paths and the settings in force.
struct Context
{
    StartupPaths paths;
    ServiceSettings services;
};

Context context()
{
    Context c;
    try
    {
        Startup start = start_up(path_manager);
        if (start.settings_error)
            std::cerr << "vandrel: settings: " << *start.settings_error
                      << " (the built-in settings are used)\n";
        if (start.cookies_error)
            std::cerr << "vandrel: settings: " << *start.cookies_error
                      << " (the command goes on without it)\n";
        if (start.cookies_warning)
            std::cerr << "vandrel: settings: " << *start.cookies_warning << "\n";
        c.paths = std::move(start.paths);
        c.services = std::move(start.services);
    }
    catch (const std::exception& e)
    {
        stop(kServiceFailure, "resources", e.what()); // path_manager has logged it too
    }
    return c;
}

/// Progress on standard error, only when it is a terminal.
void progress(int step, int of, const std::string& what)
{
    if (::isatty(STDERR_FILENO))
        std::cerr << "[" << step << "/" << of << "] " << what << "\n";
}

std::string lower_reason(std::string reason)
{
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = char(reason[0] - 'A' + 'a');
    return reason;
}

/// Before any network work: the output can be written where it is named.
void check_output(const std::string& path)
{
    if (path.empty())
        return;
    try
    {
        check_writable(std::filesystem::u8path(path));
    }
    catch (const FileError& e)
    {
        stop(kBadInput, "output", e.what());
    }
}

/// Writes text to path (see write_file_atomic), or to standard output when path is empty.
void put(const std::string& path, const std::string& text)
{
    if (path.empty())
    {
        std::cout << text << std::flush;
        if (!std::cout)
            stop(kServiceFailure, "output", "cannot write to standard output");
        return;
    }
    try
    {
        write_text_file(std::filesystem::u8path(path), text);
    }
    catch (const FileError& e)
    {
        stop(kServiceFailure, "output", e.what());
    }
}

std::string read_standard_input()
{
    // Far more than any text to translate; the service takes it in pieces of 5000.
    constexpr std::size_t kMax = 1 << 20;
    std::string text;
    char buffer[65536];
    for (ssize_t n; text.size() <= kMax && (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;)
    {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            stop(kBadInput, "input", "cannot read standard input");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.size() > kMax)
        stop(kBadInput, "too-long", "standard input holds more than 1 MiB");
    return text;
}

std::string join(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? " " : "") + words[i];
    return text;
}

struct TranslateOptions
{
    std::string to, file, out;
    std::vector<std::string> words;
};

int translate(const TranslateOptions& o)
{
    if (!o.file.empty() && !o.words.empty())
        stop(kUsage, "usage", "give a text or --file, not both (see: vandrel translate --help)");
    check_output(o.out);
    const Context c = context();
    const LanguageList catalogue = read_language_list(c.paths.text.all_languages);
    if (std::none_of(catalogue.begin(), catalogue.end(),
                     [&](const Language& l) { return l.code == o.to; }))
        stop(kBadInput, "language", "unknown language code " + o.to + " (see: vandrel languages)");

    // The probe's warning becomes the one line of a failed translation; a translation that
    // gets through needs none.
    std::string translation;
    ProbeResult probed = ProbeResult::Online;
    try
    {
        if (!o.file.empty())
        {
            const FileTranslation action(c.services);
            const std::string text = action.read(std::filesystem::u8path(o.file));
            probed = action.probe();
            translation = action.translate(text, o.to);
        }
        else
        {
            const std::string text = o.words.empty() ? read_standard_input() : join(o.words);
            const TextTranslation action(c.services);
            TextTranslation::check(text); // before the probe too
            probed = action.probe();
            translation = action.translate_long(text, o.to);
        }
    }
    catch (const InputError& e)
    {
        const FailureReport r = report(e);
        throw Stop{r.status, "", r.line};
    }
    catch (const TranslateError& e)
    {
        // A proxy that fails is named; a network the probe found missing is said as the
        // window says it.
        if (failure_class(e.kind()) == FailureClass::Offline)
            if (const auto proxy = proxy_report(probed, c.services.network.proxy))
                throw Stop{proxy->status, "", proxy->line};
        if (is_offline(probed) && e.kind() == TranslateFailure::Network)
            stop(kOffline, "offline", o.file.empty() ? texts::kOfflineText : texts::kOfflineFiles);
        const FailureReport r = report(e);
        throw Stop{r.status, "", r.line};
    }
    put(o.out, translation);
    return kOk;
}

struct SubtitleOptions
{
    std::vector<std::string> links;
    std::string from, format = "json", out, lang, translate_to, translate_with = "either";
    bool bilingual = false, force = false;
    double interval = 15;
};

/// The catalogue's codes hold code; else bad input, before any request.
void check_code(const Context& c, const std::string& code)
{
    const LanguageList catalogue = read_language_list(c.paths.text.all_languages);
    if (std::none_of(catalogue.begin(), catalogue.end(),
                     [&](const Language& l) { return l.code == code; }))
        stop(kBadInput, "language", "unknown language code " + code + " (see: vandrel languages)");
}

/// The file's export for the format asked, of the subtitles fetched.
std::string render(const SubtitleOptions& o, const FetchedSubtitles& got)
{
    const bool translated = !o.translate_to.empty();
    const bool both = translated && o.bilingual;
    const Transcript& shown = translated && !both ? got.translated : got.transcript;
    const Transcript pairs = both ? bilingual_transcript(got.transcript, got.translations) : shown;
    if (o.format == "json")
        return both ? bilingual_json(got.transcript, got.translations, 2)
                    : transcript_to_json(shown, 2);
    if (o.format == "txt")
        return both ? bilingual_plain_text(got.transcript, got.translations)
                    : subtitle_plain_text(shown);
    return o.format == "srt" ? transcript_to_srt(pairs) : transcript_to_vtt(pairs);
}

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
        text = read_stream(std::filesystem::u8path(o.from), kMax);
    }
    catch (const std::exception& e)
    {
        stop(kBadInput, failure_name(InputFailure::Unreadable), e.what());
    }
    if (text.size() > kMax)
        stop(kBadInput, failure_name(InputFailure::TooLong), o.from + " holds more than 1 MiB");
    for (auto& item : list_items(text))
        items.push_back(std::move(item));
    return items;
}

FetchOptions fetch_options(const SubtitleOptions& o)
{
    FetchOptions options;
    options.lang = o.lang;
    options.translate_to = o.translate_to;
    options.translate_with = o.translate_with == "site"      ? TranslateWith::Site
                             : o.translate_with == "service" ? TranslateWith::Service
                                                             : TranslateWith::Either;
    options.aligned = o.bilingual;
    return options;
}

/// The subtitle action with the settings in force, once the translation's code is checked
/// and the probe has found the video site; steps: the probe said as the first of three.
SubtitleFetch ready_to_fetch(const SubtitleOptions& o, bool steps)
{
    const Context c = context();
    if (!o.translate_to.empty())
        check_code(c, o.translate_to);
    SubtitleFetch action(c.services);
    if (steps)
        progress(1, 3, "probing " + c.services.probe.video_site);
    const ProbeResult probed = action.probe();
    if (const auto proxy = proxy_report(probed, c.services.network.proxy))
        throw Stop{proxy->status, "", proxy->line};
    if (probed != ProbeResult::Online)
        stop(kOffline, "offline", texts::kOfflineVideo);
    return action;
}

/// One video to standard output or one file, as the single-video command always did.
int one_video(const SubtitleOptions& o, const std::string& link)
{
    std::string id;
    try
    {
        id = SubtitleFetch::check_link(link);
    }
    catch (const InputError&)
    {
        stop(kBadInput, "bad-link", texts::kBadLink);
    }
    check_output(o.out);
    const SubtitleFetch action = ready_to_fetch(o, true);
    FetchedSubtitles got;
    try
    {
        progress(2, 3, "fetching the transcript of " + id);
        got = action.fetch(id, fetch_options(o));
    }
    catch (const TranscriptError& e)
    {
        const FailureReport r = report(e);
        throw Stop{r.status, "", r.line};
    }
    catch (const TranslateError& e)
    {
        const FailureReport r = report(e);
        throw Stop{r.status, "", r.line};
    }
    if (got.account_failure)
        std::cerr << "vandrel: " << account_warning(*got.account_failure) << "\n";
    progress(3, 3, "writing");
    put(o.out, render(o, got));
    return kOk;
}

/// Several videos into one folder, spaced, stopping at the first refusal of the site.
int many_videos(const SubtitleOptions& o, const std::vector<std::string>& items)
{
    if (o.out.empty())
        stop(kUsage, "usage", "several videos need -o FOLDER (see: vandrel subtitles --help)");
    BatchOptions options;
    options.folder = std::filesystem::u8path(o.out);
    options.extension = o.format;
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
            action, items, options, [&](const FetchedSubtitles& got) { return render(o, got); },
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
        stop(kServiceFailure, "output", e.what());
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

int subtitles(const SubtitleOptions& o)
{
    const std::vector<std::string> items = items_of(o);
    if (items.empty())
        stop(kUsage, "usage", "give a link or --from FILE (see: vandrel subtitles --help)");
    if (items.size() == 1 && o.from.empty())
        return one_video(o, items[0]);
    return many_videos(o, items);
}

void print_list(const LanguageList& list)
{
    for (const auto& l : list)
        std::cout << l.code << '\t' << l.name << '\n';
}

int languages(bool lists)
{
    const Context c = context();
    try
    {
        if (!lists)
        {
            print_list(read_language_list(c.paths.text.all_languages));
            return kOk;
        }
        std::cout << "# text translator (" << c.paths.text.user_languages << ")\n";
        print_list(read_language_list(c.paths.text.user_languages));
        std::cout << "# file translator (" << c.paths.files.user_languages << ")\n";
        print_list(read_language_list(c.paths.files.user_languages));
    }
    catch (const std::exception& e)
    {
        stop(kBadInput, "language-list", e.what());
    }
    return kOk;
}

int check_services()
{
    const Context c = context();
    return report_checks(vandrel::check_services(c.services), std::cout) ? kOk : kServiceFailure;
}
} // namespace

bool is_command(int argc, char**)
{
    return argc > 1;
}

bool has_display()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

int refuse_window()
{
    std::cerr << "vandrel: usage: the window needs a display; without one, run a command: "
                 "translate, subtitles, languages or --check-services (see: vandrel --help)\n";
    return kUsage;
}

int run(int argc, char** argv)
{
    CLI::App app{"Vandrel: translate texts and files, and save the subtitles of videos.\n"
                 "Without a command, the program opens its window.",
                 "vandrel"};
    app.set_version_flag("--version", "vandrel 1.0");
    bool check = false;
    app.add_flag("--check-services", check,
                 "Send one small request through each translation shape and fetch a known "
                 "video's transcript through each client identity; print one line for each");
    app.footer("Exit status: 0 done, 2 usage error, 3 bad input (a bad link, a file too long or "
               "not UTF-8),\n4 offline, 5 blocked or rate-limited, 6 any other failure.");

    TranslateOptions t;
    CLI::App* translate_cmd =
        app.add_subcommand("translate", "Translate TEXT, standard input or a file");
    translate_cmd->add_option("--to", t.to, "Destination language code (see: vandrel languages)")
        ->required();
    translate_cmd->add_option("--file", t.file, "A UTF-8 file of at most 5000 characters");
    translate_cmd->add_option("-o,--output", t.out, "Write the translation to this file");
    translate_cmd->add_option("text", t.words, "The text; standard input when none is given");

    SubtitleOptions s;
    CLI::App* subtitles_cmd = app.add_subcommand("subtitles", "Save a video's transcript");
    subtitles_cmd->add_option("link", s.links, "The videos' links or identifiers");
    subtitles_cmd->add_option("--from", s.from,
                              "A file of links or identifiers, one a line (# starts a comment)");
    subtitles_cmd->add_option("--format", s.format, "json, txt, srt or vtt (default json)")
        ->check(CLI::IsMember({"json", "txt", "srt", "vtt"}));
    subtitles_cmd->add_option("-o,--output", s.out,
                              "Write to this file instead of standard output; with several "
                              "videos, the folder for their files (<id>.<ext>)");
    subtitles_cmd->add_option("--lang", s.lang,
                              "The track of this language (manual before generated)");
    subtitles_cmd->add_option("--translate-to", s.translate_to,
                              "The subtitles in this language: the video site's translation "
                              "where the track allows it and the site answers, else ours");
    subtitles_cmd
        ->add_option("--translate-with", s.translate_with, "site or service: only that one")
        ->check(CLI::IsMember({"either", "site", "service"}));
    subtitles_cmd->add_flag("--bilingual", s.bilingual,
                            "Each cue as its original line followed by its translation");
    subtitles_cmd
        ->add_option("--interval", s.interval,
                     "Seconds from one video's start to the next (default 15)")
        ->check(CLI::NonNegativeNumber);
    subtitles_cmd->add_flag("--force", s.force, "Fetch again the videos whose files exist");

    bool lists = false;
    CLI::App* languages_cmd = app.add_subcommand("languages", "List the catalogue of languages");
    languages_cmd->add_flag("--lists", lists, "List the two translators' own lists instead");
    app.require_subcommand(0, 1);

    // An interrupted save leaves no temporary file behind.
    remove_temporary_on_interrupt();
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        return app.exit(e);
    }
    catch (const CLI::CallForVersion& e)
    {
        return app.exit(e);
    }
    catch (const CLI::ParseError& e)
    {
        std::cerr << "vandrel: usage: " << e.what() << " (see: vandrel --help)\n";
        return kUsage;
    }
    // Exactly one of --check-services and a command.
    if (check == !app.get_subcommands().empty())
    {
        std::cerr << "vandrel: usage: give one command (see: vandrel --help)\n";
        return kUsage;
    }

    try
    {
        int status = kOk;
        if (check)
            status = check_services();
        else if (translate_cmd->parsed())
            status = translate(t);
        else if (subtitles_cmd->parsed())
            status = subtitles(s);
        else
            status = languages(lists);
        // Output that never arrived is no success: standard output is flushed and closed.
        std::cout.flush();
        if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) ||
            std::fclose(stdout) != 0)
            stop(kServiceFailure, "output",
                 "cannot write to standard output: " + lower_reason(std::strerror(errno)));
        return status;
    }
    catch (const Stop& e)
    {
        std::cerr << "vandrel: " << (e.kind.empty() ? "" : e.kind + ": ") << e.text << "\n";
        return e.status;
    }
    catch (const std::exception& e)
    {
        std::cerr << "vandrel: failure: " << e.what() << "\n";
        return kServiceFailure;
    }
}

} // namespace vandrel::cli
