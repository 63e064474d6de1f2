#include "cli/command_line.h"

#include "actions/service_check.h"
#include "actions/subtitle_fetch.h"
#include "actions/translation.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "formats/language_lists.h"
#include "formats/subtitle_export.h"
#include "net/probe.h"
#include "paths/get_paths.h"
#include "paths/startup_paths.h"
#include "services/service_settings_file.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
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
        c.paths = resolve_startup_paths(path_manager);
        const SettingsLoad load = load_service_settings(path_manager(kServicesFile));
        if (load.error)
            std::cerr << "vandrel: settings: " << *load.error
                      << " (the built-in settings are used)\n";
        c.services = load.settings;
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

int status_of(FailureClass c)
{
    switch (c)
    {
    case FailureClass::Offline:
        return kOffline;
    case FailureClass::Blocked:
        return kBlocked;
    case FailureClass::BadInput:
        return kBadInput;
    case FailureClass::Other:
        break;
    }
    return kServiceFailure;
}

/// Before any network work: the output can be written where it is named. A folder, a
/// missing folder or one the user may not write into is refused.
void check_output(const std::string& path)
{
    if (path.empty())
        return;
    const std::filesystem::path out = std::filesystem::u8path(path);
    struct stat st;
    if (::stat(out.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            stop(kBadInput, "output", "cannot write " + path + ": it is a folder");
        if (!S_ISREG(st.st_mode))
        {
            if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
                stop(kBadInput, "output", "cannot write " + path + ": not a regular file");
            if (::access(out.c_str(), W_OK) != 0)
                stop(kBadInput, "output",
                     "cannot write " + path + ": " + lower_reason(std::strerror(errno)));
            return;
        }
    }
    // A regular file is replaced through a temporary file in its folder (the link's target's).
    std::error_code ec;
    std::filesystem::path target = out;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops)
    {
        const auto next = std::filesystem::read_symlink(target, ec);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        stop(kBadInput, "output", "cannot write " + path + ": no such folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        stop(kBadInput, "output",
             "cannot write " + path + ": " + lower_reason(std::strerror(errno)));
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
        write_file_atomic(std::filesystem::u8path(path), to_platform_line_ends(text));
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
    bool probed_offline = false;
    try
    {
        if (!o.file.empty())
        {
            const FileTranslation action(c.services);
            const std::string text = action.read(std::filesystem::u8path(o.file));
            probed_offline = is_offline(action.probe());
            translation = action.translate(text, o.to);
        }
        else
        {
            const std::string text = o.words.empty() ? read_standard_input() : join(o.words);
            const TextTranslation action(c.services);
            TextTranslation::check(text); // before the probe too
            probed_offline = is_offline(action.probe());
            translation = action.translate_long(text, o.to);
        }
    }
    catch (const InputError& e)
    {
        stop(kBadInput, failure_name(e.kind()),
             e.kind() == InputFailure::TooLong ? texts::kFileTooLong
             : e.kind() == InputFailure::Unreadable
                 ? std::string(texts::kFileUnreadable) + " (" + e.what() + ")"
                 : std::string(e.what()));
    }
    catch (const TranslateError& e)
    {
        if (probed_offline && failure_class(e.kind()) == FailureClass::Offline)
            stop(kOffline, "offline", o.file.empty() ? texts::kOfflineText : texts::kOfflineFiles);
        stop(status_of(failure_class(e.kind())), failure_name(e.kind()), e.what());
    }
    put(o.out, translation);
    return kOk;
}

struct SubtitleOptions
{
    std::string link, format = "json", out, lang, translate_to;
};

int subtitles(const SubtitleOptions& o)
{
    std::string id;
    try
    {
        id = SubtitleFetch::check_link(o.link);
    }
    catch (const InputError&)
    {
        stop(kBadInput, "bad-link", texts::kBadLink);
    }
    check_output(o.out);
    const Context c = context();
    const SubtitleFetch action(c.services);
    progress(1, 3, "probing " + c.services.probe.video_site);
    if (action.probe() != ProbeResult::Online)
        stop(kOffline, "offline", texts::kOfflineVideo);
    Transcript transcript;
    try
    {
        progress(2, 3, "fetching the transcript of " + id);
        FetchOptions options;
        options.lang = o.lang;
        options.translate_to = o.translate_to;
        transcript = action.fetch(id, options).transcript;
    }
    catch (const TranscriptError& e)
    {
        const FailureClass k = failure_class(e.kind());
        stop(status_of(k), failure_name(e.kind()),
             std::string(k == FailureClass::Blocked ? texts::kSiteRefuses : texts::kNoSubtitles) +
                 " (" + e.what() + ")");
    }
    if (o.format == "json")
        put(o.out, transcript_to_json(transcript, 2));
    else if (o.format == "txt")
        put(o.out, subtitle_plain_text(transcript));
    else if (o.format == "srt")
        put(o.out, transcript_to_srt(transcript));
    else
        put(o.out, transcript_to_vtt(transcript));
    return kOk;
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
    subtitles_cmd->add_option("link", s.link, "The video's link or identifier")->required();
    subtitles_cmd->add_option("--format", s.format, "json, txt, srt or vtt (default json)")
        ->check(CLI::IsMember({"json", "txt", "srt", "vtt"}));
    subtitles_cmd->add_option("-o,--output", s.out,
                              "Write to this file instead of standard output");
    subtitles_cmd->add_option("--lang", s.lang,
                              "The track of this language (manual before generated)");
    subtitles_cmd->add_option("--translate-to", s.translate_to,
                              "The video site's own translation of the track into this language");

    bool lists = false;
    CLI::App* languages_cmd = app.add_subcommand("languages", "List the catalogue of languages");
    languages_cmd->add_flag("--lists", lists, "List the two translators' own lists instead");
    app.require_subcommand(0, 1);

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
        std::cerr << "vandrel: " << e.kind << ": " << e.text << "\n";
        return e.status;
    }
    catch (const std::exception& e)
    {
        std::cerr << "vandrel: failure: " << e.what() << "\n";
        return kServiceFailure;
    }
}

} // namespace vandrel::cli
