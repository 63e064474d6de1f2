#include "main/help.h"
// Runs the window tests inside the real wxWidgets main loop, as wxWidgets' own GUI suite does.

#include <gtest/gtest.h>
#include <iostream>
#include <wx/app.h>
#include <wx/log.h>

namespace
{
/// Prints log messages instead of popping boxes up at some later idle time.
class PrintLog : public wxLog
{
protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& msg) override
    {
        if (level > wxLOG_Warning)
            return;
        std::cerr << "wx log: " << msg.utf8_string() << "\n";
    }
};

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        SetExitOnFrameDelete(false); // tests create and destroy frames freely
        delete wxLog::SetActiveTarget(new PrintLog);
        // No test opens a real browser.
        vandrel::set_browser_launcher([](const std::string&) { return true; });
        Bind(wxEVT_IDLE, &TestApp::OnFirstIdle, this);
        return true;
    }
    int OnRun() override
    {
        wxApp::OnRun();
        return rc_;
    }

private:
    void OnFirstIdle(wxIdleEvent& e)
    {
        Unbind(wxEVT_IDLE, &TestApp::OnFirstIdle, this);
        rc_ = RUN_ALL_TESTS();
        ExitMainLoop();
        e.Skip();
    }
    int rc_ = 1;
};

void on_assert(const wxString& file, int line, const wxString& func, const wxString& cond,
               const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assert in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(on_assert);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    return wxEntry(wx_argc, wx_argv);
}
