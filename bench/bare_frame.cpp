// The smallest wxWidgets program that shows one empty frame.

#include <wx/app.h>
#include <wx/frame.h>

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "Bare frame", wxPoint(50, 10), wxSize(800, 600)))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);
