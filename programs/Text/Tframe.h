#pragma once
/// The text translator: type a text, press Enter, and the translation is shown and put on
/// the clipboard.

#include "actions/translation.h"
#include "programs/translator_window.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace vandrel
{

class Tframe : public TranslatorWindow
{
public:
    Tframe(wxMDIParentFrame* parent, TranslatorPaths paths, ServiceSettings settings);

    /// Probes, translates tc1 into the selected language, shows and copies the translation.
    void onTranslate(wxCommandEvent& event);
    /// Probes the search engine's page; warns when offline.
    ProbeResult test_connection();

    wxStaticText* Lang_st;
    wxStaticText* st1;
    wxTextCtrl* tc1;
    wxStaticText* st2;
    wxTextCtrl* tc2;

private:
    const TextTranslation action_{settings};
};

} // namespace vandrel
