#pragma once
/// The help page in a viewer of the program's own, for when no browser starts.

#include <string>
#include <wx/frame.h>

class wxHtmlWindow;

namespace vandrel
{

/// The page in an HTML window of its own, right to left.
class HelpViewer : public wxFrame
{
public:
    explicit HelpViewer(const std::string& path);
    wxHtmlWindow* page;
};

/// The page's text as UTF-8 HTML, with relative picture addresses made absolute so that
/// they resolve from anywhere.
std::string help_page_for_viewer(const std::string& html, const std::string& folder);

} // namespace vandrel
