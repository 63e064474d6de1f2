#pragma once
/// The program's tools from the command line, without a window and without a display:
/// translate, subtitles, languages, --check-services, --help and --version. The exit
/// statuses are those of actions/failure_report.h.

namespace vandrel::cli
{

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
