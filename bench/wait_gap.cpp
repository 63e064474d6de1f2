// The longest gap between two events of the interface thread while a translation waits 3 s
// for a slow service: a repeating timer's ticks, measured from the first to the last tick
// of the wait. Run under a display.

#include "fakes/fake_services.h"
#include "main/frame.h"
#include "programs/Text/Tframe.h"
#include "programs/waiting.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <wx/app.h>
#include <wx/timer.h>

namespace
{
using Clock = std::chrono::steady_clock;

class GapApp : public wxApp
{
public:
    // The fake service answers after 3000 ms, well inside the 10000 ms timeout, so the wait ends
    // with a reply; the timer ticks every 5 ms, and CallAfter runs the translation only once the
    // event loop is running.
    bool OnInit() override
    {
        service_.delay_ms = 3000;
        vandrel::AppConfig config;
        const std::string root = VANDREL_SOURCE_ROOT;
        config.paths.text = {root + "/ressources/languages_codes/langs_codes.json",
                             root + "/ressources/languages_codes/langs_t.json"};
        config.services = fake::settings_for(&service_, nullptr);
        config.services.translate.timeout_ms = 10000;
        main_ = vandrel::start_main_window(config);
        tick_.Bind(wxEVT_TIMER, &GapApp::OnTick, this);
        tick_.Start(5);
        CallAfter(&GapApp::Translate);
        return true;
    }

private:
    void OnTick(wxTimerEvent&)
    {
        // Ticks outside the wait are skipped, so gaps are measured only from its first tick to its
        // last; a default time_point in last_ means no tick yet.
        if (!vandrel::waiting())
            return;
        const auto now = Clock::now();
        if (last_ != Clock::time_point())
            longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    void Translate()
    {
        // The active child at start-up is taken to be the text translator's page, whose first
        // field receives the text.
        auto* t = dynamic_cast<vandrel::Tframe*>(main_->GetActiveChild());
        t->tc1->ChangeValue("Hello");
        const auto start = Clock::now();
        wxCommandEvent enter(wxEVT_TEXT_ENTER, t->tc1->GetId());
        enter.SetEventObject(t->tc1);
        // ProcessEvent calls the enter handler directly, and the time around it is printed as the
        // wait's length alongside the longest gap the timer saw.
        t->tc1->GetEventHandler()->ProcessEvent(enter);
        const auto ms = [](Clock::duration d)
        { return std::chrono::duration<double, std::milli>(d).count(); };
        std::printf("  a %.0f ms wait: longest gap between two events %.1f ms (goal: at most 50)\n",
                    ms(Clock::now() - start), ms(longest_));
        main_->Close(true);
    }

    fake::Translator service_;
    vandrel::frame* main_ = nullptr;
    wxTimer tick_;
    Clock::time_point last_;
    Clock::duration longest_{};
};
} // namespace

// The NO_MAIN form leaves main to this program, which hands control to wxEntry.
wxIMPLEMENT_APP_NO_MAIN(GapApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
