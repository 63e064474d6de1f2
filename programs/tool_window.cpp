#include "programs/tool_window.h"

#include "programs/waiting.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <map>
#include <wx/button.h>
#include <wx/font.h>

namespace vandrel
{
namespace
{
/// The heading's face: a Naskh face for the Arabic letters, of the roman family the layout names.
constexpr const char* kHeadingFace = "Noto Naskh Arabic";
constexpr int kHeadingPoints = 16;
constexpr int kSmallestHeadingPoints = 9;
/// What the visible page keeps free at its right edge and around a button's label.
constexpr int kMargin = 8;

/// The heading font at a size, made once for the run.
const wxFont& heading_font(int points)
{
    static std::map<int, wxFont> fonts;
    auto it = fonts.find(points);
    if (it == fonts.end())
    {
        // The face named directly: a font made from the roman family would first list every
        // installed face to pick one, which the face then replaces anyway.
        const wxFont font(wxFontInfo(points).FaceName(kHeadingFace).Bold());
        it = fonts.emplace(points, font).first;
    }
    return it->second;
}
} // namespace

ToolWindow::ToolWindow(wxMDIParentFrame* parent, const wxString& title)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxPoint(0, 0), wxSize(900, 600),
                      wxCAPTION | wxSYSTEM_MENU)
{
    SetMinSize(wxSize(900, 600));
    SetMaxSize(wxSize(900, 600));
    SetBackgroundColour(wxColour("CADET BLUE"));
    panel = new wxPanel(this);
    // The page itself takes no focus: Tab walks the panel's controls instead of stopping on
    // the page and the row of window tabs.
    if (m_wxwindow)
        gtk_widget_set_can_focus(m_wxwindow, FALSE);
    if (m_widget)
        gtk_widget_set_can_focus(m_widget, FALSE);
}

bool ToolWindow::AcceptsFocus() const
{
    return false;
}

void ToolWindow::SetFocus()
{
    // Activating the window gives the focus to its first control.
    panel->SetFocus();
}

int ToolWindow::visible_width() const
{
    // A tool window asks for 900 pixels, but it shows as a page of the parent's area.
    const wxWindow* area = GetMDIParent() ? GetMDIParent()->GetClientWindow() : nullptr;
    const int page = area ? area->GetClientSize().x - 2 : 900;
    return std::min(900, page > 0 ? page : 900);
}

wxStaticText* ToolWindow::add_heading(const wxString& text, const wxPoint& pos, wxWindowID id)
{
    auto* label = new wxStaticText(panel, id, text, pos);
    const int room = visible_width() - pos.x - kMargin;
    int points = kHeadingPoints;
    wxSize extent;
    for (;; --points)
    {
        label->SetFont(heading_font(points));
        extent = label->GetTextExtent(text);
        if (extent.x <= room || points == kSmallestHeadingPoints)
            break;
    }
    // GTK keeps the old font's size until it processes the style change: size from the new
    // font now, or the label is cut off.
    label->SetSize(wxSize(extent.x + 8, extent.y));
    return label;
}

void ToolWindow::keep_below(wxWindow* control, const wxWindow* above)
{
    const wxRect r = control->GetRect();
    const int top = above->GetRect().GetBottom() + 2;
    if (r.y >= top)
        return;
    control->SetSize(r.x, top, r.width, std::max(r.height - (top - r.y), 40));
}

void ToolWindow::fit_label(wxButton* button)
{
    // The toolkit's own width for the label, its padding included.
    const int needed = button->GetBestSize().x;
    const wxSize size = button->GetSize();
    if (needed > size.x)
        button->SetSize(wxSize(needed, size.y));
}

} // namespace vandrel
