#include "programs/message_boxes.h"

#include "programs/gtk_details.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/textdlg.h>

// The generic box needs the message box declarations first.
#include <wx/msgdlg.h>

#include <wx/generic/msgdlgg.h>

namespace vandrel
{
namespace
{
const wxString& ok_label()
{
    static const wxString label = wxString::FromUTF8("موافق");
    return label;
}
const wxString& cancel_label()
{
    static const wxString label = wxString::FromUTF8("إلغاء");
    return label;
}

/// A message box of the toolkit's own making, so that it reads right to left with Arabic
/// buttons.
class ArabicBox : public wxGenericMessageDialog
{
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

protected:
    // Called once the window exists and before its controls are laid out.
    void AddMessageDialogCheckBox(wxSizer*) override
    {
        SetLayoutDirection(wxLayout_RightToLeft);
        SetWindowStyleFlag(GetWindowStyleFlag() | wxDIALOG_NO_PARENT);
        // A window manager places a new dialog where it likes, often over the active
        // window; once shown, the box moves to the centre of the screen.
        CallAfter([this] { CentreOnScreen(); });
    }
};

/// The box without a parent, centred on the screen; returns the button's identifier.
int run_box(const wxString& message, const wxString& caption, long style)
{
    ArabicBox box(nullptr, message, caption, style | wxCENTRE);
    box.SetOKLabel(ok_label());
    box.SetYesNoLabels(wxString::FromUTF8("نعم"), wxString::FromUTF8("لا"));
    return box.ShowModal();
}
} // namespace

void show_box(const wxString& message, const wxString& caption, long icon)
{
    run_box(message, caption, wxOK | icon);
}

void show_warning(const wxString& message)
{
    show_box(message, wxString::FromUTF8("تنبيه"));
}

void show_success(const wxString& message)
{
    show_box(message, wxString::FromUTF8("تهنئة"));
}

bool ask_yes_no(const wxString& message, const wxString& caption)
{
    return run_box(message, caption, wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

wxString ask_text(const wxString& message, const wxString& caption, const wxString& value)
{
    wxTextEntryDialog dialog(nullptr, message, caption, value,
                             wxTextEntryDialogStyle | wxDIALOG_NO_PARENT);
    dialog.SetLayoutDirection(wxLayout_RightToLeft);
    if (auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)))
        ok->SetLabel(ok_label());
    if (auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)))
        cancel->SetLabel(cancel_label());
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

std::optional<std::filesystem::path> ask_save_path(wxWindow* owner, const wxString& message,
                                                   const wxString& wildcard)
{
    auto* dialog = new wxFileDialog(owner, message, wxGetCwd(), wxEmptyString, wildcard, wxFD_SAVE);
    label_file_dialog_buttons(dialog, wxString::FromUTF8("حفظ"), cancel_label());
    std::optional<std::string> path;
    if (dialog->ShowModal() != wxID_CANCEL)
        path = to_utf8(dialog->GetPath());
    dialog->Destroy();
    if (!path || path->empty())
        return std::nullopt;
    return std::filesystem::u8path(*path);
}

std::optional<std::filesystem::path> ask_open_path(wxWindow* owner, const wxString& message)
{
    auto* dialog = new wxFileDialog(owner, message, wxEmptyString, wxEmptyString, "*", wxFD_OPEN);
    label_file_dialog_buttons(dialog, wxString::FromUTF8("فتح"), cancel_label());
    std::optional<std::string> path;
    if (dialog->ShowModal() == wxID_OK)
        path = to_utf8(dialog->GetPath());
    dialog->Destroy();
    if (!path)
        return std::nullopt;
    return std::filesystem::u8path(*path);
}

} // namespace vandrel
