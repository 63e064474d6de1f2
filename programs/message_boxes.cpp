#include "programs/message_boxes.h"

#include "common/text_file.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace vandrel
{

void show_box(const wxString& message, const wxString& caption)
{
    wxMessageBox(message, caption, wxOK | wxCENTRE);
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

bool save_text_file(const std::string& path, const std::string& text)
{
    try
    {
        write_file_atomic(std::filesystem::u8path(path), to_platform_line_ends(text));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace vandrel
