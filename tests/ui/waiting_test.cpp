/*
 * Tests what the program does while it waits on a slow fake service. A During object's one-shot
 * timer fires about 800 ms into the wait. It records whether the app is busy, whether waiting()
 * holds and whether the "wait-indicator" window is shown, then runs an action such as pressing the
 * indicator's Cancel or closing the main window. The fixture gives the fake a 2500 ms delay, so
 * the wait is still running when the timer fires. Each test builds its During just before the call
 * that starts the wait, then checks the saved flags and the window's state once that call returns.
 */
#include "programs/Files/Fframe.h"
#include "programs/SubTitle/Transcframe.h"
#include "programs/Text/Tframe.h"
#include "programs/message_boxes.h"
#include "programs/waiting.h"
#include "ui/ui_support.h"

#include <chrono>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

using namespace vandrel;
using Clock = std::chrono::steady_clock;

namespace
{
// Returns the visible top-level window named "wait-indicator", or null; a hidden indicator counts
// as absent.
wxFrame* indicator()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "wait-indicator" && w->IsShown())
            return static_cast<wxFrame*>(w);
    return nullptr;
}

/// Runs during a wait, at about 800 ms: what it saw then, and an action to take.
class During
{
public:
    // The timer starts in the constructor, so a During must be built right before the call that
    // begins the wait; 800 ms lands inside both the 1500 ms and the 2500 ms fake delays.
    explicit During(std::function<void()> act) : act_(std::move(act))
    {
        timer_.Bind(wxEVT_TIMER,
                    [this](wxTimerEvent&)
                    {
                        // The flags are read before act_ runs, so they describe the wait itself
                        // rather than what the action changed.
                        busy = wxIsBusy();
                        was_waiting = waiting();
                        shown = indicator() != nullptr;
                        if (act_)
                            act_();
                        // Stamped after the action returns, so a test can measure how long the
                        // wait went on after, say, Cancel was pressed.
                        acted_at = Clock::now();
                    });
        timer_.StartOnce(800);
    }
    bool busy = false, was_waiting = false, shown = false;
    Clock::time_point acted_at;

private:
    std::function<void()> act_;
    wxTimer timer_;
};

/// Presses the indicator's Cancel, as a click would.
void press_cancel()
{
    // If no indicator is shown at that moment nothing is pressed, and the wait runs to the fake's
    // full delay.
    if (wxFrame* i = indicator())
        ui::click(i->FindWindow(wxID_CANCEL));
}

class Waiting : public ui::WindowTest
{
protected:
    // 2500 ms outlasts the 800 ms at which During fires, so each wait is still in progress then.
    Waiting() : WindowTest("waiting") { service.delay_ms = 2500; }
    fake::Translator service;
};
} // namespace

TEST_F(Waiting, TheWindowRepaintsShowsWhatItWaitsForAndHoldsInput)
{
    frame* main = start(fake::settings_for(&service, nullptr));
    Tframe* t = ui::find_all<Tframe>(main).at(0);
    service.delay_ms = 1500; // answers within the client's time-out
    wxWindow* panel = t->tc2->GetParent();
    int paints_while_waiting = 0;
    // Counts only paints that happen while waiting() is true; Skip lets the panel's own painting
    // go on.
    panel->Bind(wxEVT_PAINT,
                [&](wxPaintEvent& e)
                {
                    paints_while_waiting += waiting() ? 1 : 0;
                    e.Skip();
                });
    t->tc1->ChangeValue("Hello");
    t->tc1->SetFocus();
    // The simulated keys typed at 800 ms go to the focused window, so tc1 must hold focus before
    // the wait starts.
    ui::wait_until([&] { return wxWindow::FindFocus() == t->tc1; });
    const During during(
        [&]
        {
            panel->Refresh(); // as when a window that covered it goes away
            // Real key events rather than a value change, so the test sees whether input is
            // swallowed or queued.
            wxUIActionSimulator().Text("xyz");
        });
    ui::send_enter(t->tc1);
    EXPECT_TRUE(during.was_waiting);
    EXPECT_TRUE(during.busy);
    EXPECT_TRUE(during.shown);
    EXPECT_GT(paints_while_waiting, 0);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(indicator(), nullptr);
    // The translation arrived; the keys typed meanwhile were dropped, not replayed.
    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "ar:Hello");
    // Drains pending events for up to 300 ms, so keys that were queued instead of dropped would
    // have reached tc1 before the next check.
    ui::wait_until([] { return !wxTheApp->Pending(); }, 300);
    EXPECT_EQ(to_utf8(t->tc1->GetValue()), "");
}

TEST_F(Waiting, CancelEndsEachActionAsAFailedRequest)
{
    frame* main = start(fake::settings_for(&service, nullptr));
    Tframe* t = ui::find_all<Tframe>(main).at(0);
    t->tc1->ChangeValue("Hello");
    t->tc2->ChangeValue("before");
    // Cancel is pressed about 800 ms into the fake's 2500 ms delay.
    const During cancel(press_cancel);
    ui::send_enter(t->tc1);
    // Taken as soon as send_enter returns, to compare against the moment Cancel was pressed.
    const auto ended = Clock::now();
    EXPECT_TRUE(cancel.shown);
    std::printf("cancel took %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancel.acted_at)
                        .count()));
    EXPECT_LT(ended - cancel.acted_at, std::chrono::milliseconds(1000)); // not the fake's 2.5 s
    // Input, earlier output and the label all stay as they were, the same as after a failed
    // request.
    EXPECT_EQ(to_utf8(t->tc1->GetValue()), "Hello");
    EXPECT_EQ(to_utf8(t->tc2->GetValue()), "before");
    EXPECT_EQ(to_utf8(t->st2->GetLabel()), "هنا سيتمّ عرض النص المترجم :");

    // The file translator shows no save dialog.
    ui::command(main, kFileTranslatorId);
    Fframe* f = ui::find_all<Fframe>(main).at(0);
    const auto input = dir / "in.txt";
    ui::write_file(input, "Hello");
    ui::expect(ui::choose_file(input.string()));
    // Opens the file dialog, answered by the choose_file queued above; finish_dialogs then empties
    // shown(), so the check below sees only dialogs from the translation.
    ui::click(f->Browse_bt);
    ui::finish_dialogs();
    const During cancel_file(press_cancel);
    ui::click(f->Translate_bt);
    EXPECT_TRUE(cancel_file.shown);
    // After a cancelled file translation no dialog at all may appear.
    EXPECT_TRUE(ui::shown().empty());
}

TEST_F(Waiting, CancelledFetchKeepsTheEarlierTranscript)
{
    fake::VideoSite site;
    frame* main = start(fake::settings_for(nullptr, &site));
    ui::command(main, kSubtitleId);
    Transcframe* s = ui::find_all<Transcframe>(main).at(0);
    s->tc1->ChangeValue("https://youtu.be/GoodVideo01");
    // The first, quick fetch shows one message box; the queued OK answers it.
    ui::expect(ui::press(wxID_OK));
    ui::send_enter(s->tc1);
    ASSERT_TRUE(s->transcript);
    const Transcript earlier = *s->transcript;
    ui::finish_dialogs();

    // Slow enough that the second fetch is still running when Cancel is pressed at 800 ms.
    site.delay_ms = 2500;
    s->tc1->ChangeValue("https://youtu.be/AgeLimited1");
    ui::expect(ui::press(wxID_OK));
    const During cancel(press_cancel);
    ui::send_enter(s->tc1);
    EXPECT_TRUE(cancel.shown);
    // Exactly one dialog, the message box answered by the OK queued for this fetch.
    ASSERT_EQ(ui::shown().size(), 1u);
    EXPECT_EQ(ui::shown()[0].message,
              "هذا الفيديو لا يحتوي على' أي ترجمة شاشة' يمكنك وضع رابط فيديو جديد ");
    ASSERT_TRUE(s->transcript);
    // The same size as before shows that the transcript from the first fetch was kept.
    EXPECT_EQ(s->transcript->size(), earlier.size());
}

TEST_F(Waiting, ClosingTheMainWindowDuringAWaitEndsCleanly)
{
    frame* main = start(fake::settings_for(&service, nullptr));
    Tframe* t = ui::find_all<Tframe>(main).at(0);
    t->tc1->ChangeValue("Hello");
    const During close([main] { main->Close(); }); // the window manager's close box
    ui::send_enter(t->tc1);
    EXPECT_TRUE(close.was_waiting);
    // Every top-level window must be gone within wait_until's default 3000 ms.
    EXPECT_TRUE(ui::wait_until([] { return wxTopLevelWindows.empty(); }));
}
