/*
 * Helpers that drive the window tests. One wxModalDialogHook, registered on first use, records
 * each modal dialog and answers it from a queue of scripted Answer callbacks: expect adds to the
 * queue, shown reads the record, and finish_dialogs checks that the queue was used up and clears
 * both. Other helpers wait by pumping the event loop, deliver menu, button and Enter events
 * straight to handlers, press Enter with a simulated key, and build an AppConfig over a test
 * directory holding copies of the shipped language lists. DiskFull limits the size of written
 * files for its own lifetime.
 */
#include "ui/ui_support.h"

#include "programs/message_boxes.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/mdi.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace fs = std::filesystem;

namespace ui
{
namespace
{
class ScriptHook : public wxModalDialogHook
{
public:
    // Answers are used first in, first out, one for each dialog in the order the dialogs appear.
    std::deque<Answer> answers;
    std::vector<Shown> shown;

protected:
    // Returning anything other than wxID_NONE makes wx use that value as the dialog's result
    // without showing the dialog, so no test blocks on a modal window.
    int Enter(wxDialog* dlg) override
    {
        Shown s;
        if (auto* m = dynamic_cast<wxMessageDialogBase*>(dlg))
        {
            s.kind = "message";
            s.caption = vandrel::to_utf8(m->GetCaption());
            s.message = vandrel::to_utf8(m->GetMessage());
            s.style = m->GetMessageDialogStyle();
        }
        else if (auto* f = dynamic_cast<wxFileDialog*>(dlg))
        {
            // For file dialogs, caption holds the prompt and message holds the wildcard.
            s.kind = "file";
            s.caption = vandrel::to_utf8(f->GetMessage());
            s.message = vandrel::to_utf8(f->GetWildcard());
            s.style = f->GetWindowStyle();
        }
        else if (dynamic_cast<wxTextEntryDialog*>(dlg))
        {
            s.kind = "text";
            s.caption = vandrel::to_utf8(dlg->GetTitle());
            // For text prompts, message holds the entry's current value.
            s.message = vandrel::to_utf8(static_cast<wxTextEntryDialog*>(dlg)->GetValue());
        }
        else
        {
            s.kind = vandrel::to_utf8(dlg->GetClassInfo()->GetClassName());
            s.caption = vandrel::to_utf8(dlg->GetTitle());
        }
        shown.push_back(s);
        // An unscripted dialog is still recorded, then fails the test and is cancelled so the code
        // under test can continue.
        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected dialog: " << s.kind << " \"" << s.caption << "\" \""
                          << s.message << "\"";
            return wxID_CANCEL;
        }
        Answer a = std::move(answers.front());
        answers.pop_front();
        return a(dlg);
    }
    void Exit(wxDialog*) override {}
};

ScriptHook& hook()
{
    // Created and registered once, on first use; the pointer is never deleted, so the hook stays
    // registered until the process exits.
    static ScriptHook* h = []
    {
        auto* created = new ScriptHook;
        created->Register();
        return created;
    }();
    return *h;
}
} // namespace

void expect(Answer answer)
{
    hook().answers.push_back(std::move(answer));
}
const std::vector<Shown>& shown()
{
    return hook().shown;
}

void finish_dialogs()
{
    // Answers left over mean a dialog the test expected never appeared.
    EXPECT_TRUE(hook().answers.empty()) << hook().answers.size() << " expected dialog(s) not shown";
    hook().answers.clear();
    hook().shown.clear();
}

Answer press(int id)
{
    return [id](wxDialog*) { return id; };
}

Answer cancel()
{
    return [](wxDialog*) { return wxID_CANCEL; };
}

Answer choose_file(const std::string& path)
{
    return [path](wxDialog* d)
    {
        auto* f = dynamic_cast<wxFileDialog*>(d);
        if (!f)
        {
            ADD_FAILURE() << "expected a file dialog";
            return wxID_CANCEL;
        }
        const wxString p = vandrel::from_utf8(path);
        f->SetPath(p);
        // GTK applies the path asynchronously.
        wait_until([&] { return f->GetPath() == p; }, 2000);
        return wxID_OK;
    };
}

Answer type_text(const std::string& value)
{
    return [value](wxDialog* d)
    {
        auto* t = dynamic_cast<wxTextEntryDialog*>(d);
        if (!t)
        {
            ADD_FAILURE() << "expected a text prompt";
            return wxID_CANCEL;
        }
        t->SetValue(vandrel::from_utf8(value));
        return wxID_OK;
    };
}

// Polls pred, yielding to pending events and sleeping 2 ms between tries; after the deadline it
// returns one last check of pred, so a condition met at the final moment still counts.
bool wait_until(const std::function<bool()>& pred, int timeout_ms)
{
    const wxLongLong end = wxGetLocalTimeMillis() + timeout_ms;
    while (!pred())
    {
        if (wxGetLocalTimeMillis() > end)
            return pred();
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

void close_all_windows()
{
    // Destroy only schedules deletion, so the loop waits until wx has removed the windows from the
    // list.
    for (wxWindow* w : wxTopLevelWindows)
        w->Destroy();
    wait_until([] { return wxTopLevelWindows.empty(); });
}

// Copies only the lists that are missing, so a test that writes its own langs_t.json before start
// keeps its file.
vandrel::AppConfig make_config(const fs::path& root, const vandrel::ServiceSettings& services)
{
    const fs::path lists = root / "ressources/languages_codes";
    fs::create_directories(lists);
    const fs::path shipped = fs::path(VANDREL_SOURCE_ROOT) / "ressources/languages_codes";
    for (const char* name : {"langs_codes.json", "langs_t.json", "langs_f.json"})
        if (!fs::exists(lists / name))
            fs::copy_file(shipped / name, lists / name);
    vandrel::AppConfig config;
    // Both tools share the codes file and differ in their second list.
    config.paths.text = {(lists / "langs_codes.json").string(), (lists / "langs_t.json").string()};
    config.paths.files = {(lists / "langs_codes.json").string(), (lists / "langs_f.json").string()};
    config.paths.help_file = (root / "ressources/help/help.htm").string();
    config.paths.data_file = config.paths.text.user_languages;
    config.services = services;
    return config;
}

std::string clipboard_from_other_process()
{
    wxArrayString out, err;
    // wxExecute keeps dispatching events while it waits, so this process can serve the paste.
    wxExecute("xclip -o -selection clipboard", out, err, wxEXEC_SYNC);
    std::string text;
    for (size_t i = 0; i < out.size(); ++i)
        text += (i ? "\n" : "") + vandrel::to_utf8(out[i]);
    return text;
}

// ProcessEvent runs the handler synchronously, so the command has been handled when this returns.
void command(wxWindow* target, int id)
{
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(e);
}

vandrel::frame* WindowTest::start(const vandrel::ServiceSettings& services)
{
    return vandrel::start_main_window(make_config(dir.path, services));
}

void send_enter(wxWindow* field)
{
    wxCommandEvent e(wxEVT_TEXT_ENTER, field->GetId());
    e.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(e);
}

// Fires once after 300 ms and simulates Escape, for example to close a popup running its own loop;
// destroying the returned timer earlier stops it.
std::unique_ptr<wxEvtHandler> close_popup_soon()
{
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxUIActionSimulator().Char(WXK_ESCAPE); });
    timer->StartOnce(300);
    return timer;
}

void click(wxWindow* button)
{
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

void press_enter(wxWindow* field)
{
    // The field's tool window must be the page on show.
    for (wxWindow* w = field; w; w = w->GetParent())
        if (auto* child = dynamic_cast<wxMDIChildFrame*>(w))
            child->Activate();
    if (!wait_until([&] { return field->IsShownOnScreen(); }, 1000))
        ADD_FAILURE() << "the field is not on screen";
    field->SetFocus();
    if (!wait_until([&] { return wxWindow::FindFocus() == field; }, 1000))
        ADD_FAILURE() << "the field did not get the keyboard focus";
    // Done once the key's event has been dispatched; the window's handlers run within it.
    bool delivered = false;
    // Skip lets the field's own handlers still receive the key.
    const auto seen = [&](wxKeyEvent& e)
    {
        if (e.GetKeyCode() == WXK_RETURN)
            delivered = true;
        e.Skip();
    };
    field->Bind(wxEVT_KEY_DOWN, seen);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    if (!wait_until([&] { return delivered; }, 2000))
        ADD_FAILURE() << "the Enter key did not arrive";
    wait_until([] { return !wxTheApp->Pending(); }, 500);
    // Unbound before returning because the handler refers to the local delivered, which goes out
    // of scope.
    field->Unbind(wxEVT_KEY_DOWN, seen);
}

} // namespace ui

#include <csignal>
#include <sys/resource.h>

namespace ui
{
// Sets the soft file-size limit to max_bytes and keeps the hard limit; ignoring SIGXFSZ makes
// writes past the limit fail with an error instead of ending the process.
DiskFull::DiskFull(unsigned long max_bytes)
{
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    old_soft_ = old.rlim_cur;
    old_hard_ = old.rlim_max;
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{max_bytes, old.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Restores the saved limits and the earlier SIGXFSZ handler.
DiskFull::~DiskFull()
{
    const rlimit old{old_soft_, old_hard_};
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler_);
}
} // namespace ui
