/*
 * Parses the command line into one of --check-services or the translate, subtitles and languages
 * subcommands, fills that one's options, runs it, and turns how it ends into an exit status. A
 * Stop carries its own status and line; any other exception is turned into one by report. Standard
 * output is flushed and closed before a success is returned, so a failed write still changes the
 * status.
 */
#include "cli/command_line.h"

#include "cli/check_command.h"
#include "cli/command_support.h"
#include "cli/languages_command.h"
#include "cli/subtitles_command.h"
#include "cli/translate_command.h"
#include "common/text_file.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace vandrel::cli
{

// Any argument at all, --help included, selects the command line over the window.
bool is_command(int argc, char**)
{
    return argc > 1;
}

bool has_display()
{
    // A variable that is set but empty counts as no display.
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
    app.footer("Exit status: 0 done, 2 usage error, 3 bad input (a bad link, a file too long or "
               "not UTF-8),\n4 offline, 5 blocked or rate-limited, 6 any other failure.");
    CheckOptions check;
    add_check(app, check);
    TranslateOptions t;
    CLI::App* translate_cmd = add_translate(app, t);
    SubtitleOptions s;
    CLI::App* subtitles_cmd = add_subtitles(app, s);
    LanguagesOptions l;
    add_languages(app, l);
    // None or one subcommand: none must parse so that --check-services can stand alone.
    app.require_subcommand(0, 1);

    // An interrupted save leaves no temporary file behind.
    remove_temporary_on_interrupt();
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::CallForHelp& e)
    {
        // app.exit prints the help or version text and returns CLI11's status for it.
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
    if (check.check == !app.get_subcommands().empty())
    {
        // Reached when the flag and a subcommand are both given (true == true) or neither is
        // (false == false).
        std::cerr << "vandrel: usage: give one command (see: vandrel --help)\n";
        return kUsage;
    }

    try
    {
        // With no flag and neither translate nor subtitles parsed, the subcommand that remains is
        // languages.
        const int status = check.check               ? run_check()
                           : translate_cmd->parsed() ? run_translate(t)
                           : subtitles_cmd->parsed() ? run_subtitles(s)
                                                     : run_languages(l);
        // Output that never arrived is no success: standard output is flushed and closed.
        std::cout.flush();
        // Closing stdout brings out write errors held until then, such as a full disk or a closed
        // pipe; stop throws a Stop that the handler below turns into the service-failure status.
        if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) ||
            std::fclose(stdout) != 0)
            stop(kServiceFailure, failure_name(InputFailure::Output),
                 "cannot write to standard output: " + lower_reason(std::strerror(errno)));
        return status;
    }
    catch (const Stop& e)
    {
        std::cerr << "vandrel: " << e.line << "\n";
        return e.status;
    }
    catch (const std::exception& e)
    {
        // Every failure of an action, said once by its report.
        const FailureReport r = report(e);
        // Each action's failure is turned into one line and its exit status here, once.
        std::cerr << "vandrel: " << r.line << "\n";
        return r.status;
    }
}

} // namespace vandrel::cli
