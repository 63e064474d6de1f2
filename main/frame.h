#pragma once
/// The main window: a fixed 800 x 600 multiple-document parent with the programs menu and
/// the help menu.

#include "paths/startup_paths.h"
#include "services/service_settings.h"

#include <optional>
#include <string>
#include <wx/mdi.h>

namespace vandrel
{

/// What the windows need from start-up: the resolved paths and the network settings.
struct AppConfig
{
    StartupPaths paths;
    std::filesystem::path services_file; ///< where the service settings were read from
    ServiceSettings services;
};

enum MenuId
{
    kFileTranslatorId = 5000,
    kTextTranslatorId = 5001,
    kSubtitleId = 5002,
    kExitId = 5003,
    kHelpId = 6000
};

class frame : public wxMDIParentFrame
{
public:
    frame(wxWindow* parent, wxWindowID id, const wxString& title, AppConfig config);

    void OnFTrans(wxCommandEvent& event);
    void OnTTrans(wxCommandEvent& event);
    /// Opens a new text translator window, as the menu command does.
    void open_text_translator();
    void OnTransc(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

private:
    const AppConfig config_;
};

/// The start-up warning for a settings file that was not used, naming it and the reason.
void warn_about_settings(const std::string& file, const std::string& reason);

/// Builds the main window, opens one text translator, then shows the main window.
frame* start_main_window(const AppConfig& config);

/// Start-up once the toolkit runs: the settings warning when the file was not used, then
/// the main window.
frame* start_program(const AppConfig& config, const std::optional<std::string>& settings_error);

} // namespace vandrel
