#pragma once
/// The help page: opened in the desktop's browser, or in the program's own viewer, a program
/// of its own, when no browser starts.

#include <filesystem>
#include <functional>
#include <string>

namespace vandrel
{

/// Hands a page to the desktop's browser; false when none could be started.
using BrowserLauncher = std::function<bool(const std::string& path)>;
/// Shows a page in the program's own viewer.
using ViewerStarter = std::function<void(const std::string& path)>;

/// The launcher that open_help uses. The default (also when launcher is empty) starts the
/// desktop's opener, xdg-open, and opens the viewer when it ends in failure (no browser
/// behind it, or one that refuses to start).
void set_browser_launcher(BrowserLauncher launcher);

/// The viewer that open_help falls back on. The default (also when starter is empty) starts
/// the viewer's program that lies with this one (help_viewer_beside).
void set_viewer_starter(ViewerStarter starter);

/// Starts the viewer's program on the page without waiting for it: its process id, or 0
/// when no process could be made.
long start_help_viewer(const std::string& program, const std::string& path);

/// Opens the page at path in the browser, else in the viewer. Reports nothing.
void open_help(const std::filesystem::path& path);

} // namespace vandrel
