#include "programs/tool_window.h"

#include <wx/font.h>

namespace vandrel
{

ToolWindow::ToolWindow(wxMDIParentFrame* parent, const wxString& title)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxPoint(0, 0), wxSize(900, 600),
                      wxCAPTION | wxSYSTEM_MENU)
{
    SetMinSize(wxSize(900, 600));
    SetMaxSize(wxSize(900, 600));
    SetBackgroundColour(wxColour("CADET BLUE"));
    panel = new wxPanel(this);
}

wxStaticText* ToolWindow::add_heading(const wxString& text, const wxPoint& pos, wxWindowID id)
{
    auto* label = new wxStaticText(panel, id, text, pos);
    label->SetFont(wxFont(16, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    // GTK keeps the old font's size until it processes the style change: size from the new
    // font now, or the label is cut off.
    const wxSize extent = label->GetTextExtent(text);
    label->SetSize(wxSize(extent.x + 8, extent.y + 4));
    return label;
}

} // namespace vandrel
