#include "cli/command_line.h"

#include "common/text_file.h"
#include "net/service_check.h"
#include "net/service_settings_file.h"
#include "net/transcript_client.h"
#include "net/translate_client.h"
#include "paths/get_paths.h"
#include "paths/startup_paths.h"
#include "programs/Files/file_text.h"
#include "programs/SubTitle/subtitle_export.h"
#include "programs/SubTitle/video_link.h"
#include "programs/connectivity.h"
#include "programs/language_lists.h"
#include "programs/texts.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <iostream>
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

/// The probe, as the window sends it; true when online.
bool online(const std::string& page, long timeout_ms)
{
    const ProbeResult r = probe_page(page, timeout_ms);
    return r != ProbeResult::ConnectFailed && r != ProbeResult::TimedOut;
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

/// Writes text to path atomically, or to standard output when path is empty.
void put(const std::string& path, const std::string& text)
{
    if (path.empty())
    {
        std::cout << text << std::flush;
        if (!std::cout)
            stop(kServiceFailure, "output", "cannot write to standard output");
        return;
    }
    if (!save_text_file(path, text))
        stop(kServiceFailure, "output", "cannot write " + path);
}

std::string read_standard_input()
{
    // The service takes 5000 characters; far more is not a text to send.
    constexpr std::size_t kMax = 1 << 20;
    std::string text;
    char buffer[65536];
    for (ssize_t n; text.size() <= kMax && (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) != 0;)
    {
        if (n < 0)
            stop(kBadInput, "input", "cannot read standard input");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.size() > kMax)
        stop(kBadInput, "too-long", "standard input holds more than 1 MiB");
    return text;
}

struct TranslateOptions
{
    std::string to, file, out;
    std::vector<std::string> words;
};

int translate(const TranslateOptions& o)
{
    const Context c = context();
    const LanguageList catalogue =
        read_language_list(std::filesystem::u8path(c.paths.text.all_languages));
    if (std::none_of(catalogue.begin(), catalogue.end(),
                     [&](const Language& l) { return l.code == o.to; }))
        stop(kBadInput, "language", "unknown language code " + o.to + " (see: vandrel languages)");

    std::string text;
    bool probed_offline = false;
    if (!o.file.empty())
    {
        // The file translator's rules: the same bounded read, UTF-8, at most 5000 characters.
        InputText input;
        try
        {
            input = read_input_text(std::filesystem::u8path(o.file));
        }
        catch (const std::exception& e)
        {
            stop(kBadInput, "unreadable",
                 std::string(texts::kFileUnreadable) + " (" + e.what() + ")");
        }
        if (input.too_long)
            stop(kBadInput, "too-long", texts::kFileTooLong);
        text = std::move(input.text);
        if (!online(c.services.probe.translation_site, c.services.probe.timeout_ms))
        {
            std::cerr << "vandrel: offline: " << texts::kOfflineFiles << "\n";
            probed_offline = true;
        }
    }
    else
    {
        if (o.words.empty())
            text = read_standard_input();
        else
            for (std::size_t i = 0; i < o.words.size(); ++i)
                text += (i ? " " : "") + o.words[i];
        if (!online(c.services.probe.search_engine_page, c.services.probe.timeout_ms))
        {
            std::cerr << "vandrel: offline: " << texts::kOfflineText << "\n";
            probed_offline = true;
        }
    }
    try
    {
        put(o.out, TranslateClient(c.services.translate).translate(text, o.to));
    }
    catch (const TranslateError& e)
    {
        stop(status_of(failure_class(e.kind())),
             probed_offline && e.kind() == TranslateFailure::Network ? "offline"
                                                                     : failure_name(e.kind()),
             e.what());
    }
    return kOk;
}

struct SubtitleOptions
{
    std::string link, format = "json", out, lang, translate_to;
};

int subtitles(const SubtitleOptions& o)
{
    const std::optional<std::string> id = video_id_from_link(o.link);
    if (!id)
        stop(kBadInput, "bad-link", texts::kBadLink);
    const Context c = context();
    progress(1, 3, "probing " + c.services.probe.video_site);
    if (probe_page(c.services.probe.video_site, c.services.probe.timeout_ms) != ProbeResult::Online)
        stop(kOffline, "offline", texts::kOfflineVideo);
    Transcript transcript;
    try
    {
        TranscriptClient client(c.services.transcript);
        progress(2, 3, "listing the transcripts of " + *id);
        const TranscriptList list = client.list(*id);
        const std::vector<std::string> codes =
            o.lang.empty() ? default_codes(list) : std::vector<std::string>{o.lang};
        progress(3, 3, "fetching the transcript");
        transcript = client.fetch(list, codes, o.translate_to);
    }
    catch (const TranscriptError& e)
    {
        const FailureClass c = failure_class(e.kind());
        stop(status_of(c), failure_name(e.kind()),
             std::string(c == FailureClass::Blocked ? texts::kSiteRefuses : texts::kNoSubtitles) +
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
            print_list(read_language_list(std::filesystem::u8path(c.paths.text.all_languages)));
            return kOk;
        }
        std::cout << "# text translator (" << c.paths.text.user_languages << ")\n";
        print_list(read_language_list(std::filesystem::u8path(c.paths.text.user_languages)));
        std::cout << "# file translator (" << c.paths.files.user_languages << ")\n";
        print_list(read_language_list(std::filesystem::u8path(c.paths.files.user_languages)));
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
        if (check)
            return check_services();
        if (translate_cmd->parsed())
            return translate(t);
        if (subtitles_cmd->parsed())
            return subtitles(s);
        return languages(lists);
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
