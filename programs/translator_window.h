#pragma once
/// The list handling that both translator windows share: the language list box bound to
/// the window's own user language list file, and its context menu.

#include "formats/language_lists.h"
#include "paths/startup_paths.h"
#include "programs/connectivity.h"
#include "programs/tool_window.h"
#include "services/service_settings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <wx/listbox.h>
#include <wx/menu.h>

namespace vandrel
{

class TranslatorWindow : public ToolWindow
{
public:
    /// Fills LangList from the user language list file; throws when the file is missing or
    /// malformed. An empty list gives its warning and leaves LangList as it was.
    void load();
    /// Writes LangList to the user language list file; a failure is not reported.
    void onSave();

    /// Pops the context menu up at the pointer.
    void Menu(wxContextMenuEvent& event);
    void Add(wxCommandEvent& event);
    void Rename(wxCommandEvent& event);
    void Delete(wxCommandEvent& event);

    wxListBox* LangList = nullptr;
    std::unique_ptr<wxMenu> contextMenu;
    std::string SelectedCode;
    std::string translated_text;

protected:
    TranslatorWindow(wxMDIParentFrame* parent, const wxString& title, TranslatorPaths paths,
                     ServiceSettings settings);

    /// The list box, below heading, and the context menu.
    void create_language_list(const wxWindow* heading);
    /// The guarded load of window creation.
    void load_at_creation();
    /// Code of the selected entry, if any.
    std::optional<std::string> selected_code() const;
    /// Runs an action's translation while the window waits; throws its failure.
    std::string translate(const std::function<std::string(const std::atomic<bool>&)>& work);

    const TranslatorPaths paths;
    const ServiceSettings settings;

private:
    std::vector<Language> entries() const;
};

} // namespace vandrel
