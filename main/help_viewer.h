#pragma once
/// The help page: opened in the desktop's browser, or in a viewer of the program's own when
/// no browser starts.

#include <functional>
#include <string>
#include <wx/frame.h>

class wxHtmlWindow;

namespace vandrel
{

/// Hands a page to the desktop's browser; false when none could be started.
using BrowserLauncher = std::function<bool(const std::string& path)>;

/// The launcher that open_help uses. The default (also when launcher is empty) starts the
/// desktop's opener, xdg-open, and opens the viewer when it ends in failure (no browser
/// behind it, or one that refuses to start).
void set_browser_launcher(BrowserLauncher launcher);

/// The built-in viewer: the page in an HTML window of its own, right to left.
class HelpViewer : public wxFrame
{
public:
    explicit HelpViewer(const std::string& path);
    wxHtmlWindow* page;
};

/// Opens the page at path in the browser, else in a HelpViewer. Reports nothing.
void open_help(const std::string& path);

/// The page's text as UTF-8 HTML, with relative picture addresses made absolute so that
/// they resolve from anywhere.
std::string help_page_for_viewer(const std::string& html, const std::string& folder);

} // namespace vandrel
