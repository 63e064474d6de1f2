#pragma once
/// The dialog from which a catalogue language that the user list lacks is added to it.

#include "paths/startup_paths.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

namespace vandrel
{

class AddLanguageDialog : public wxDialog
{
public:
    /// Builds the controls and loads the offer; check loaded() before showing it.
    AddLanguageDialog(wxWindow* parent, TranslatorPaths paths);

    /// Offers each catalogue language whose code the user list lacks. False when either
    /// file cannot be read or parsed.
    bool load();
    /// Adds the selected language to the user list file and ends the modal run.
    void onAdd(wxCommandEvent& event);

    bool loaded() const { return loaded_; }

    wxStaticText* st1;
    wxListBox* languages;
    wxButton* btnAdd;
    wxButton* btnCancel;

private:
    const TranslatorPaths paths_;
    bool loaded_ = false;
};

} // namespace vandrel
