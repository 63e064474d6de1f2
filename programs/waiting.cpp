#include "programs/waiting.h"

#include "net/http_client.h"
#include "programs/gtk_details.h"

#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace vandrel
{
namespace
{
/// The wait under way: its cancel flag, and whether the main window asked to close.
struct Wait
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    bool close_asked = false;
};
Wait* current = nullptr;

/// The indicator: a small frame of its own over the waiting window, the one window that
/// stays enabled while the others are held.
class WaitIndicator : public wxFrame
{
public:
    WaitIndicator(wxWindow* over, const wxString& what, Wait& wait)
        : wxFrame(
              wxGetTopLevelParent(over), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW)
    {
        SetName("wait-indicator");
        SetLayoutDirection(wxLayout_RightToLeft);
        auto* panel = new wxPanel(this);
        auto* label = new wxStaticText(panel, wxID_ANY, what);
        cancel = new wxButton(panel, wxID_CANCEL, wxString::FromUTF8("إلغاء"));
        cancel->Bind(wxEVT_BUTTON,
                     [&wait](wxCommandEvent&)
                     {
                         wait.cancel = true;
                         wake_transfers();
                     });
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 10);
        row->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
        panel->SetSizer(row);
        row->SetSizeHints(this);
        const wxRect area = over->GetScreenRect();
        SetPosition(wxPoint(area.x + (area.width - GetSize().x) / 2,
                            area.y + area.height - GetSize().y - 40));
    }
    wxButton* cancel;
};
} // namespace

bool waiting()
{
    return current != nullptr;
}

namespace
{
wxWeakRef<wxWindow>& last_focus()
{
    static wxWeakRef<wxWindow> focus;
    return focus;
}
} // namespace

wxWindow* focus_before_last_wait()
{
    return last_focus().get();
}

void wait_for_work(wxWindow* window, const wxString& what,
                   const std::function<void(const std::atomic<bool>& cancel)>& work)
{
    Wait wait;
    std::exception_ptr failure;
    wxGUIEventLoop loop;
    std::thread worker(
        [&]
        {
            try
            {
                work(wait.cancel);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            wait.done = true;
            // Told, not polled: the loop below ends when this reaches the interface thread.
            wxTheApp->CallAfter([&loop] { loop.Exit(); });
        });

    Wait* outer = current;
    current = &wait;
    // The held windows lose the focus; it goes back to the control that had it.
    const wxWeakRef<wxWindow> focused = wxWindow::FindFocus();
    if (focused)
        last_focus() = focused.get();
    {
        wxBusyCursor busy;
        wxWindowDisabler held; // input to every window is dropped, not kept for later
        wxWindow* top = wxGetTopLevelParent(window);
        // The window manager's close box still reaches a held window: the close waits for
        // the work to be cancelled, then happens.
        const auto on_close = [&wait](wxCloseEvent& e)
        {
            if (!e.CanVeto())
            {
                e.Skip();
                return;
            }
            e.Veto();
            wait.close_asked = true;
            wait.cancel = true;
            wake_transfers();
        };
        if (top)
            top->Bind(wxEVT_CLOSE_WINDOW, on_close);

        WaitIndicator* indicator = nullptr;
        wxTimer later;
        later.Bind(wxEVT_TIMER,
                   [&](wxTimerEvent&)
                   {
                       if (wait.done || !window)
                           return;
                       indicator = new WaitIndicator(window, what, wait);
                       indicator->Show();
                       indicator->Enable();
                       indicator->cancel->SetCursor(*wxSTANDARD_CURSOR);
                   });
        later.StartOnce(500);
        loop.Run();
        later.Stop();
        if (indicator)
            indicator->Destroy();
        if (top)
            top->Unbind(wxEVT_CLOSE_WINDOW, on_close);
        if (wait.close_asked && top)
            top->CallAfter([top] { top->Close(true); });
    }
    current = outer;
    if (focused && focused->IsShownOnScreen())
        give_focus_back(focused.get());
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vandrel
