#pragma once
/// What the three tool windows share: a fixed 900 x 600 child frame in cadet blue with one
/// panel of controls at fixed positions, and a 16-point bold heading.

#include <string>
#include <wx/mdi.h>
#include <wx/panel.h>
#include <wx/stattext.h>

class wxButton;

namespace vandrel
{

class ToolWindow : public wxMDIChildFrame
{
public:
    /// The window hands the focus on to its controls and never keeps it.
    bool AcceptsFocus() const override;
    void SetFocus() override;

protected:
    ToolWindow(wxMDIParentFrame* parent, const wxString& title);

    /// A heading label in a 16-point bold roman font (a Naskh face), stepped down in size
    /// where it would pass the visible page, and sized so that it shows whole.
    wxStaticText* add_heading(const wxString& text, const wxPoint& pos, wxWindowID id = wxID_ANY);

    /// Moves control's top below above's bottom where this platform's metrics make them
    /// overlap, keeping control's bottom edge.
    static void keep_below(wxWindow* control, const wxWindow* above);

    /// Widens button where its label would not fit with a margin.
    static void fit_label(wxButton* button);

    /// The width of the parent's page that the window shows in.
    int visible_width() const;

    wxPanel* panel;
};

} // namespace vandrel
