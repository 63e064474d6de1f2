#include "main/help.h"

#include "paths/get_paths.h"

#include <filesystem>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace vandrel
{
namespace
{
ViewerStarter& viewer();

/// The desktop's opener, watched: it can start and then find no browser behind it, which
/// it tells only by its exit status. The viewer opens then.
class Opener : public wxProcess
{
public:
    explicit Opener(std::string path) : path_(std::move(path)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0)
        {
            const std::string path = path_;
            wxTheApp->CallAfter([path] { viewer()(path); });
        }
        delete this;
    }

private:
    std::string path_;
};

/// Starts a program on the page without waiting for it: its process id, or 0 when no
/// process could be made (a program that is missing ends in failure instead). The page goes
/// as the path's own bytes: converted through the locale, a name in Arabic letters would not
/// survive a "C" locale.
long start_on_page(const std::string& program, const std::string& path, wxProcess* watcher)
{
    wxLogNull quiet; // a failure is handled here; wx would show its own error box
    const char* argv[] = {program.c_str(), path.c_str(), nullptr};
    const long pid = wxExecute(argv, wxEXEC_ASYNC, watcher);
    return pid > 0 ? pid : 0;
}

bool open_with_desktop(const std::string& path)
{
    auto* opener = new Opener(path);
    if (start_on_page("xdg-open", path, opener) != 0)
        return true;
    delete opener;
    return false;
}

void start_viewer_beside_this_program(const std::string& path)
{
    const std::filesystem::path exe = running_program();
    const std::filesystem::path program = exe.empty() ? exe : help_viewer_beside(exe);
    if (!program.empty())
        start_help_viewer(program.u8string(), path);
}

BrowserLauncher& launcher()
{
    static BrowserLauncher current = open_with_desktop;
    return current;
}

ViewerStarter& viewer()
{
    static ViewerStarter current = start_viewer_beside_this_program;
    return current;
}
} // namespace

void set_browser_launcher(BrowserLauncher l)
{
    launcher() = l ? std::move(l) : BrowserLauncher(open_with_desktop);
}

void set_viewer_starter(ViewerStarter s)
{
    viewer() = s ? std::move(s) : ViewerStarter(start_viewer_beside_this_program);
}

long start_help_viewer(const std::string& program, const std::string& path)
{
    return start_on_page(program, path, nullptr);
}

void open_help(const std::filesystem::path& path)
{
    // The page's path goes on as its own bytes.
    if (!launcher()(path.native()))
        viewer()(path.native());
}

} // namespace vandrel
