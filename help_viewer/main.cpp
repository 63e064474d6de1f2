// The help viewer's program: "vandrel-help-viewer PAGE" shows the page until its window is
// closed. Vandrel starts it when no browser opens the help page, so that the HTML window's
// library is loaded only then, and never at Vandrel's own start-up.

#include "help_viewer/help_viewer.h"

#include <string>
#include <wx/app.h>

namespace
{

class ViewerApp : public wxApp
{
public:
    explicit ViewerApp(std::string page) : page_(std::move(page)) {}
    bool OnInit() override
    {
        (new vandrel::HelpViewer(page_))->Show();
        return true;
    }

private:
    std::string page_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    // The page's path as its own bytes (the toolkit would decode it through the locale),
    // and the toolkit sees the program name only.
    int wx_argc = 1;
    char* args[] = {argv[0], nullptr};
    wxApp::SetInstance(new ViewerApp(argv[1]));
    return wxEntry(wx_argc, args);
}
