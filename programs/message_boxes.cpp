#include "programs/message_boxes.h"

#include "programs/gtk_details.h"
#include "programs/waiting.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include <wx/msgdlg.h>

namespace vandrel
{
namespace
{
/// Gives the focus back, once a box or a prompt is gone, to the control that had it: GTK
/// leaves it nowhere when the box had no parent.
class KeepFocus
{
public:
    KeepFocus() : had_(wxWindow::FindFocus() ? wxWindow::FindFocus() : focus_before_last_wait()) {}
    ~KeepFocus()
    {
        if (had_ && had_->IsShownOnScreen())
            give_focus_back(had_.get());
    }

private:
    wxWeakRef<wxWindow> had_;
};

/// Finishes a native box (see finish_message_box) once GTK maps it: an emission hook on
/// "map" tells of every widget mapping while the box is up, and the box is finished at the
/// next idle after its own.
class FinishWhenMapped
{
public:
    explicit FinishWhenMapped(wxWindow* box)
        : box_(box), signal_(g_signal_lookup("map", GTK_TYPE_WIDGET)),
          hook_(g_signal_add_emission_hook(signal_, 0, &FinishWhenMapped::mapped, this, nullptr))
    {
    }
    FinishWhenMapped(const FinishWhenMapped&) = delete;
    FinishWhenMapped& operator=(const FinishWhenMapped&) = delete;
    ~FinishWhenMapped()
    {
        g_signal_remove_emission_hook(signal_, hook_);
        if (idle_)
            g_source_remove(idle_);
    }

private:
    static gboolean mapped(GSignalInvocationHint*, guint, const GValue* values, gpointer self)
    {
        auto* me = static_cast<FinishWhenMapped*>(self);
        GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
        if (GTK_IS_MESSAGE_DIALOG(widget) && !me->idle_)
            me->idle_ = g_idle_add(&FinishWhenMapped::finish, me);
        return TRUE; // stay for the next mapping
    }
    static gboolean finish(gpointer self)
    {
        auto* me = static_cast<FinishWhenMapped*>(self);
        me->idle_ = 0;
        finish_message_box(me->box_);
        return G_SOURCE_REMOVE;
    }

    wxWindow* box_;
    guint signal_;
    gulong hook_;
    guint idle_ = 0;
};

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

/// The native box (an alert to screen readers, its text read out at once) without a parent,
/// with Arabic buttons; finished once GTK has built it inside ShowModal. Returns the
/// button's identifier.
int run_box(const wxString& message, const wxString& caption, long style)
{
    const KeepFocus focus;
    wxMessageDialog box(nullptr, message, caption, style | wxCENTRE | wxDIALOG_NO_PARENT);
    box.SetOKLabel(ok_label());
    box.SetYesNoLabels(wxString::FromUTF8("نعم"), wxString::FromUTF8("لا"));
    // GTK builds the box inside ShowModal: told when it maps, it is finished.
    const FinishWhenMapped finish(&box);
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
    // The dialog hands its style on to its field: no parent is said after it is made, or the
    // bit would make the field a multi-line one where Enter does not confirm.
    const KeepFocus focus;
    wxTextEntryDialog dialog(nullptr, message, caption, value, wxTextEntryDialogStyle);
    dialog.SetWindowStyleFlag(dialog.GetWindowStyleFlag() | wxDIALOG_NO_PARENT);
    dialog.SetLayoutDirection(wxLayout_RightToLeft);
    speak_as_dialog(&dialog);
    // The field is named by the prompt's question itself, not only through a label.
    for (wxWindow* child : dialog.GetChildren())
        if (auto* field = dynamic_cast<wxTextCtrl*>(child))
            name_for_screen_readers(field, message);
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
