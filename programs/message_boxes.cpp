#include "programs/message_boxes.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace vandrel
{

void show_box(const wxString& message, const wxString& caption, long icon)
{
    wxMessageBox(message, caption, wxOK | wxCENTRE | icon);
}

void show_warning(const wxString& message)
{
    show_box(message, wxString::FromUTF8("تنبيه"));
}

void show_success(const wxString& message)
{
    show_box(message, wxString::FromUTF8("تهنئة"));
}

std::optional<std::string> ask_save_path(wxWindow* owner, const wxString& message,
                                         const wxString& wildcard)
{
    auto* dialog = new wxFileDialog(owner, message, wxGetCwd(), wxEmptyString, wildcard, wxFD_SAVE);
    std::optional<std::string> path;
    if (dialog->ShowModal() != wxID_CANCEL)
        path = to_utf8(dialog->GetPath());
    dialog->Destroy();
    if (path && path->empty())
        path.reset();
    return path;
}

} // namespace vandrel
