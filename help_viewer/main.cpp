// The help viewer's program: "vandrel-help-viewer PAGE" shows the page until its window is
// closed. Vandrel starts it when no browser opens the help page, so that the HTML window's
// library is loaded only then, and never at Vandrel's own start-up.

#include "help_viewer/help_viewer.h"

#include <wx/app.h>

namespace
{

class ViewerApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc < 2)
            return false;
        (new vandrel::HelpViewer(argv[1].utf8_string()))->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(ViewerApp);
