/*
 * A fixed-size modal dialog that lists the catalogue languages missing from the user list. Add
 * writes the chosen one into the user list file and ends the modal run with wxID_ADD. The
 * constructor builds the controls and then runs load, whose result loaded() reports. Each entry's
 * code travels as list-box client data, stored by fill_list_box and read back by entry_code.
 */
#include "programs/add_language_dialog.h"

#include "programs/gtk_details.h"
#include "programs/language_list_box.h"
#include "programs/message_boxes.h"

#include <wx/clntdata.h>

namespace vandrel
{

AddLanguageDialog::AddLanguageDialog(wxWindow* parent, TranslatorPaths paths)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("إضافة لغة"), wxPoint(0, 0), wxSize(300, 300)),
      paths_(std::move(paths))
{
    // Equal minimum and maximum sizes hold the dialog at 300 by 300.
    SetMinSize(wxSize(300, 300));
    SetMaxSize(wxSize(300, 300));
    // Positions stand as given, from the top left; the right-to-left reading order is in them
    // (Add at the right), and the list's entries read right to left.
    CentreOnParent();
    st1 = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("إخـتـر لـغـة:"), wxPoint(120, 20));
    languages =
        new wxListBox(this, wxID_ANY, wxPoint(100, 40), wxSize(100, 150), 0, nullptr, wxLB_SINGLE);
    btnAdd = new wxButton(this, wxID_ADD, wxString::FromUTF8("إضافة"), wxPoint(150, 210));
    btnAdd->SetDefault();
    set_right_to_left(languages);
    set_right_to_left(st1);
    name_for_screen_readers(languages, st1->GetLabel());
    btnCancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("إلغاء"), wxPoint(50, 210));
    Bind(wxEVT_BUTTON, &AddLanguageDialog::onAdd, this, wxID_ADD);
    speak_as_dialog(this);
    name_labels_for_screen_readers(this);
    // load runs last because it needs btnAdd, which it disables when nothing is on offer.
    loaded_ = load();
}

bool AddLanguageDialog::load()
{
    LanguageList offer;
    try
    {
        // On a read or parse exception the list box is left unfilled and load returns false.
        offer = languages_on_offer(read_language_list(paths_.all_languages),
                                   read_language_list(paths_.user_languages));
    }
    catch (const std::exception&)
    {
        return false;
    }
    fill_list_box(languages, offer);
    if (languages->GetCount() > 0)
        languages->SetSelection(0);
    else
        btnAdd->Disable();
    return true;
}

void AddLanguageDialog::onAdd(wxCommandEvent&)
{
    const int index = languages->GetSelection();
    if (index == wxNOT_FOUND)
        return;
    try
    {
        // The user file is read again just before the change, so the write keeps whatever it holds
        // now; set_language gets the entry's shown name and its client-data code.
        const auto file = paths_.user_languages;
        LanguageList user = read_language_list(file);
        set_language(user, to_utf8(languages->GetString(index)), entry_code(languages, index));
        write_language_list(file, user);
    }
    catch (const std::exception&)
    {
        return; // nothing added; the dialog stays open
    }
    EndModal(wxID_ADD);
}

} // namespace vandrel
