// Entry: resolves the resources, prints where they are, then runs the main window. Given a
// command ("vandrel --help"), runs it instead, without a window.

#include "actions/startup.h"
#include "cli/command_line.h"
#include "main/frame.h"
#include "paths/get_paths.h"

#include <iostream>
#include <wx/app.h>
#include <wx/clipbrd.h>

namespace
{

class VandrelApp : public wxApp
{
public:
    VandrelApp(vandrel::AppConfig config, std::optional<std::string> settings_error)
        : config_(std::move(config)), settings_error_(std::move(settings_error))
    {
    }

    bool OnInit() override
    {
        vandrel::start_program(config_, settings_error_);
        return true;
    }

    int OnExit() override
    {
        // Hand the last translation to a clipboard manager, where one runs.
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->Flush();
            wxTheClipboard->Close();
        }
        return wxApp::OnExit();
    }

private:
    vandrel::AppConfig config_;
    std::optional<std::string> settings_error_;
};

} // namespace

int main(int argc, char** argv)
{
    // A command runs without a window, and without a display.
    if (vandrel::cli::is_command(argc, argv))
        return vandrel::cli::run(argc, argv);
    if (!vandrel::cli::has_display())
        return vandrel::cli::refuse_window();

    vandrel::AppConfig config;
    std::optional<std::string> warning;
    try
    {
        vandrel::Startup start = vandrel::start_up(vandrel::path_manager);
        std::cout << vandrel::startup_lines(start.paths) << std::flush;
        config.paths = std::move(start.paths);
        config.services_file = std::move(start.services_file);
        config.services = std::move(start.services);
        // A cookies file that cannot be used, or that others can read, is said like a
        // settings file that cannot be used.
        warning = start.settings_error  ? start.settings_error
                  : start.cookies_error ? start.cookies_error
                                        : start.secrets_warning;
    }
    catch (const std::exception&)
    {
        return 1; // path_manager has logged the failure
    }

    // The toolkit sees the program name only.
    int wx_argc = 1;
    char* args[] = {argv[0], nullptr};
    wxApp::SetInstance(new VandrelApp(std::move(config), std::move(warning)));
    return wxEntry(wx_argc, args);
}
