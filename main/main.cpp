// Entry: resolves the resources, prints where they are, then runs the main window.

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
    explicit VandrelApp(vandrel::AppConfig config) : config_(std::move(config)) {}

    bool OnInit() override
    {
        vandrel::start_main_window(config_);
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
};

} // namespace

int main(int, char** argv)
{
    vandrel::AppConfig config;
    try
    {
        config.paths = vandrel::resolve_startup_paths(vandrel::path_manager);
    }
    catch (const std::exception&)
    {
        return 1; // path_manager has logged the failure
    }
    std::cout << vandrel::startup_lines(config.paths) << std::flush;

    // The program reads no command line: the toolkit sees the program name only.
    int argc = 1;
    char* args[] = {argv[0], nullptr};
    wxApp::SetInstance(new VandrelApp(std::move(config)));
    return wxEntry(argc, args);
}
