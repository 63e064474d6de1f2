#pragma once
/// What the three tool windows share: a fixed 900 x 600 child frame in cadet blue with one
/// panel of controls at fixed positions, and a 16-point bold heading.

#include <wx/mdi.h>
#include <wx/panel.h>
#include <wx/stattext.h>

namespace vandrel
{

class ToolWindow : public wxMDIChildFrame
{
protected:
    ToolWindow(wxMDIParentFrame* parent, const wxString& title);

    /// A heading label in a 16-point bold roman font, sized so that it shows whole.
    wxStaticText* add_heading(const wxString& text, const wxPoint& pos, wxWindowID id = wxID_ANY);

    wxPanel* panel;
};

} // namespace vandrel
