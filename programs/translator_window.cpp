/*
 * Base of the translator windows: a list box of language names under a heading, whose entries
 * carry their codes as client data, and a context menu that adds, renames or deletes entries.
 * create_language_list must run before load, load_at_creation or any handler, since they all use
 * LangList. load fills the box from paths.user_languages. Every menu handler ends with onSave,
 * which rebuilds the list from the box through entries and writes it back. translate runs a
 * window's translation work through wait_for.
 */
#include "programs/translator_window.h"

#include "common/utf8.h"
#include "programs/add_language_dialog.h"
#include "programs/gtk_details.h"
#include "programs/language_list_box.h"
#include "programs/message_boxes.h"
#include "programs/waiting.h"

#include <wx/clntdata.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace vandrel
{

TranslatorWindow::TranslatorWindow(wxMDIParentFrame* parent, const wxString& title,
                                   TranslatorPaths paths_, ServiceSettings settings_)
    : ToolWindow(parent, title), paths(std::move(paths_)), settings(std::move(settings_))
{
}

void TranslatorWindow::create_language_list(const wxWindow* heading)
{
    // Fixed place and size; keep_below may still push its top down under the heading, keeping its
    // bottom edge.
    LangList =
        new wxListBox(panel, wxID_ANY, wxPoint(350, 40), wxSize(100, 150), 0, nullptr, wxLB_SINGLE);
    LangList->SetBackgroundColour(wxColour("WHITE"));
    LangList->SetForegroundColour(wxColour("BLACK"));
    // Arabic names stand at the right of their entries; the box keeps its place.
    set_right_to_left(LangList);
    keep_below(LangList, heading);
    // A screen reader says what the list is for: the heading that introduces it.
    name_for_screen_readers(LangList, heading->GetLabel());

    // The menu is owned here, not by a window, and is shown afresh by Menu on each request.
    contextMenu = std::make_unique<wxMenu>();
    const wxMenuItem* add = contextMenu->Append(wxID_ANY, wxString::FromUTF8("إضافة لغة جديدة"));
    const wxMenuItem* rename = contextMenu->Append(wxID_ANY, wxString::FromUTF8("تغيير إسم اللغة"));
    const wxMenuItem* remove =
        contextMenu->Append(wxID_ANY, wxString::FromUTF8("حذف اللغة المحددة "));
    // Spoken by what it edits, not as a bare "menu".
    name_menu_for_screen_readers(contextMenu.get(), heading->GetLabel());
    // The items were appended with wxID_ANY, so each handler binds to the id the menu assigned.
    Bind(wxEVT_MENU, &TranslatorWindow::Add, this, add->GetId());
    Bind(wxEVT_MENU, &TranslatorWindow::Rename, this, rename->GetId());
    Bind(wxEVT_MENU, &TranslatorWindow::Delete, this, remove->GetId());
    // Context-menu requests travel up from every control to the frame.
    Bind(wxEVT_CONTEXT_MENU, &TranslatorWindow::Menu, this);
}

void TranslatorWindow::load()
{
    const LanguageList list = read_language_list(paths.user_languages);
    if (list.empty())
    {
        show_warning(wxString::FromUTF8("ملف أكواد اللغات فارغ و لا يحتوي على أي بيانات"));
        return;
    }
    LangList->Clear();
    fill_list_box(LangList, list);
    // Selecting the first entry gives selected_code a value right after a load.
    LangList->SetSelection(0);
}

void TranslatorWindow::load_at_creation()
{
    try
    {
        // Every exception from load, whether the file is missing or malformed, gets this same
        // warning.
        load();
    }
    catch (const std::exception&)
    {
        show_warning(wxString::FromUTF8("ملف أكواد اللغات غير موجود!"));
    }
}

std::vector<Language> TranslatorWindow::entries() const
{
    std::vector<Language> out;
    for (unsigned i = 0; i < LangList->GetCount(); ++i)
        out.push_back({to_utf8(LangList->GetString(i)), entry_code(LangList, static_cast<int>(i))});
    return out;
}

void TranslatorWindow::onSave()
{
    try
    {
        // merge_entries folds entries that share a shown name into one, keeping the first place
        // and the last code, so the file never gets a repeated key.
        write_language_list(paths.user_languages, merge_entries(entries()));
    }
    catch (const std::exception&)
    {
        // Not reported: the command that saved simply ends here.
    }
}

std::optional<std::string> TranslatorWindow::selected_code() const
{
    const int index = LangList->GetSelection();
    if (index == wxNOT_FOUND)
        return std::nullopt;
    return entry_code(LangList, index);
}

std::string
TranslatorWindow::translate(const std::function<std::string(const std::atomic<bool>&)>& work)
{
    return wait_for(this, wxString::FromUTF8("جارٍ الاتصال بخدمة الترجمة…"), work);
}

void TranslatorWindow::Menu(wxContextMenuEvent&)
{
    // The handlers act on LangList's selection wherever the request came from, so a menu opened
    // over another control still edits the list.
    PopupMenu(contextMenu.get());
}

void TranslatorWindow::Rename(wxCommandEvent&)
{
    const int index = LangList->GetSelection();
    // Without a selection the command ends without a prompt.
    if (index == wxNOT_FOUND)
        return;
    const wxString old_name = LangList->GetString(index);
    const std::string code = entry_code(LangList, index);

    const wxString answer = ask_text(wxString::FromUTF8("أكتب الإسم الجديد هنا"),
                                     wxString::FromUTF8("الإسم الجديد"), old_name);
    // A cancelled prompt returns an empty text, so it lands here too and leaves the entry
    // unchanged.
    if (utf8::is_blank(to_utf8(answer)))
    {
        show_warning(wxString::FromUTF8("تأكَّد من صحة البيانات المُدخلة!"));
        return;
    }
    // Delete and Insert at the same index replace the shown name; the code read before Delete is
    // attached again as new client data.
    LangList->Delete(index);
    LangList->Insert(answer, index, new wxStringClientData(from_utf8(code)));
    LangList->SetSelection(index);
    onSave();
}

void TranslatorWindow::Delete(wxCommandEvent&)
{
    const int index = LangList->GetSelection();
    if (index == wxNOT_FOUND)
        return;
    // A refusal removes nothing and shows a box instead; either way the selection then goes to the
    // first entry and the list is saved.
    if (ask_yes_no(wxString::FromUTF8("هل أنت متأكد من رغبتك في حذف هذه اللغة نهائيا ؟ "),
                   "Confirmation"))
        LangList->Delete(index);
    else
        show_box(wxString::FromUTF8("هذه اللغة لن يتم حذفها"), "Information", wxICON_INFORMATION);
    // After the only entry is deleted the box is empty, nothing is selected and onSave writes
    // "{}".
    if (LangList->GetCount() > 0)
        LangList->SetSelection(0);
    LangList->SetFocus();
    onSave();
}

void TranslatorWindow::Add(wxCommandEvent&)
{
    auto* dialog = new AddLanguageDialog(this, paths);
    if (!dialog->loaded())
    {
        dialog->Destroy(); // either list file is unreadable: the command ends without a word
        return;
    }
    const int result = dialog->ShowModal();
    dialog->Destroy();
    // On any result but Cancel the box is refilled from the file, a failing load leaving it as it
    // was, and the last entry is selected.
    if (result != wxID_CANCEL)
    {
        try
        {
            load();
        }
        catch (const std::exception&)
        {
        }
        if (LangList->GetCount() > 0)
            LangList->SetSelection(static_cast<int>(LangList->GetCount()) - 1);
    }
    LangList->SetFocus();
    // Runs after a Cancel as well, so the file is rewritten from the box in every case.
    onSave();
}

} // namespace vandrel
