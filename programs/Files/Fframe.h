#pragma once
/// The file translator: a UTF-8 file of at most 5000 characters, translated and saved as a
/// new file.

#include "actions/translation.h"
#include "programs/translator_window.h"

#include <optional>
#include <wx/button.h>

namespace vandrel
{

class Fframe : public TranslatorWindow
{
public:
    Fframe(wxMDIParentFrame* parent, TranslatorPaths paths, ServiceSettings settings);

    /// Lets the user choose the input file, then reads it.
    void OpenFile(wxCommandEvent& event);
    /// Reads and checks InFile; true when text is ready for translation.
    bool readFile();
    /// Reads the file again, translates it and saves the translation where the user says.
    void onTranslate(wxCommandEvent& event);
    /// Probes the translation service's site; warns when offline.
    ProbeResult test_connection();

    wxStaticText* Lang_st;
    wxButton* Browse_bt;
    wxButton* Translate_bt;

    std::optional<std::filesystem::path> InFile;
    std::string text;
    /// The cues of a .srt or .vtt InFile, translated cue by cue and saved in their format.
    std::optional<SubtitleDocument> cues;

private:
    const FileTranslation action_{settings};
};

} // namespace vandrel
