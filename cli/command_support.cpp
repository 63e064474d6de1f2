/*
 * Commands end a failure by throwing Stop, which run catches and prints as one line with its exit
 * status. context loads paths and settings, saying each start-up warning on standard error without
 * ending the command; check_output and put test and write the destination, turning file errors
 * into Stops.
 */
#include "cli/command_support.h"

#include "common/text_file.h"
#include "paths/get_paths.h"

#include <iostream>
#include <unistd.h>

namespace vandrel::cli
{

void stop(int status, const std::string& kind, const std::string& text)
{
    throw Stop{status, kind + ": " + text};
}

void stop(const FailureReport& report)
{
    throw Stop{report.status, report.line};
}

Startup context()
{
    try
    {
        Startup start = start_up(path_manager);
        if (start.settings_error)
            std::cerr << "vandrel: settings: " << *start.settings_error
                      << " (the built-in settings are used)\n";
        if (start.cookies_error)
            std::cerr << "vandrel: settings: " << *start.cookies_error
                      << " (the command goes on without it)\n";
        if (start.secrets_warning)
            std::cerr << "vandrel: settings: " << *start.secrets_warning << "\n";
        return start;
    }
    catch (const std::exception& e)
    {
        // A start-up failure ends the command as a resources failure with the service-failure
        // status; stop never returns, so nothing follows it.
        stop(kServiceFailure, "resources", e.what()); // path_manager has logged it too
    }
}

void progress(int step, int of, const std::string& what)
{
    if (::isatty(STDERR_FILENO))
        std::cerr << "[" << step << "/" << of << "] " << what << "\n";
}

void check_output(const std::filesystem::path& path)
{
    // An empty path names standard output, which has nothing to check.
    if (path.empty())
        return;
    try
    {
        check_writable(path);
    }
    catch (const FileError& e)
    {
        // An unwritable output goes through report as an output input error, so its status is the
        // one that report assigns.
        stop(report(InputError(InputFailure::Output, e.what())));
    }
}

void put(const std::filesystem::path& path, const std::string& text)
{
    if (path.empty())
    {
        // Flushed at once so a failed write shows in the stream state checked next.
        std::cout << text << std::flush;
        if (!std::cout)
            stop(kServiceFailure, failure_name(InputFailure::Output),
                 "cannot write to standard output");
        return;
    }
    try
    {
        write_text_file(path, text);
    }
    catch (const FileError& e)
    {
        stop(kServiceFailure, failure_name(InputFailure::Output), e.what());
    }
}

std::string lower_reason(std::string reason)
{
    // Only an ASCII capital is lowered: "Broken pipe" becomes "broken pipe"; a non-ASCII first
    // letter stays as is.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = char(reason[0] - 'A' + 'a');
    return reason;
}

} // namespace vandrel::cli
