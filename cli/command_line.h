#pragma once
/// The program's tools from the command line, without a window and without a display:
/// translate, subtitles, languages, --check-services, --help and --version.

namespace vandrel::cli
{

/// The exit statuses of the commands.
enum Status
{
    kOk = 0,
    kUsage = 2,         ///< the command line is not one of ours
    kBadInput = 3,      ///< a bad link, a file too long or not UTF-8, an unknown code
    kOffline = 4,       ///< the probe found no network
    kBlocked = 5,       ///< the service blocked us or limits our rate
    kServiceFailure = 6 ///< any other failure
};

/// Whether the command line asks for a command rather than the window.
bool is_command(int argc, char** argv);

/// Whether a display is there for the window (DISPLAY or WAYLAND_DISPLAY).
bool has_display();

/// Says in one line that the window needs a display and which commands run without one;
/// returns the usage status.
int refuse_window();

/// Runs the command; returns its exit status. Touches no toolkit.
int run(int argc, char** argv);

} // namespace vandrel::cli
