#pragma once
/// What the window tests share: scripted answers to modal dialogs through wxWidgets' modal
/// dialog hook, bounded waits, temporary folders and a configuration pointing at fakes.

#include "fakes/fake_services.h"
#include "main/frame.h"
#include "test_files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/window.h>

namespace ui
{

/// One dialog that the code under test showed modally.
struct Shown
{
    std::string kind;    ///< "message", "file", "text", or the dialog's class name
    std::string caption; ///< message boxes: caption; file dialogs: message
    std::string message; ///< message boxes: message; file dialogs: wildcard
    long style = 0;
};

using Answer = std::function<int(wxDialog*)>;

/// Queues the answers to the next modal dialogs, in order; a dialog with no answer queued
/// fails the test and is cancelled.
void expect(Answer answer);
/// Every dialog shown since the last reset, and the unanswered check.
const std::vector<Shown>& shown();
/// Fails the test if answers are left over; forgets what was shown.
void finish_dialogs();

Answer press(int id);                        ///< a message box, answered with id
Answer choose_file(const std::string& path); ///< an open or save dialog confirmed
Answer cancel();                             ///< any dialog cancelled
Answer type_text(const std::string& value);  ///< a text prompt answered with OK

/// Processes events until pred holds or timeout_ms pass; returns pred().
bool wait_until(const std::function<bool()>& pred, int timeout_ms = 3000);

/// Destroys every top-level window and waits until they are gone.
void close_all_windows();

using test::read_file;
using test::TempDir;
using test::write_file;

/// A window test: a temporary resource folder, and every window closed and every expected
/// dialog checked at its end.
class WindowTest : public ::testing::Test
{
protected:
    explicit WindowTest(const std::string& name) : dir(name) {}
    void TearDown() override
    {
        close_all_windows();
        finish_dialogs();
    }
    /// The main window with its start-up text translator, on this test's folder.
    vandrel::frame* start(const vandrel::ServiceSettings& services);

    TempDir dir;
};

/// Paths under root (with copies of the shipped lists) and services pointing at fakes.
vandrel::AppConfig make_config(const std::filesystem::path& root,
                               const vandrel::ServiceSettings& services);

/// Every window of type T under root, in creation order.
template <class T> std::vector<T*> find_all(wxWindow* root)
{
    std::vector<T*> out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        if (auto* t = dynamic_cast<T*>(w))
            out.push_back(t);
        for (wxWindow* child : w->GetChildren())
            walk(child);
    };
    walk(root);
    return out;
}

/// Reads the system clipboard from another process, as a paste elsewhere would.
std::string clipboard_from_other_process();

/// Sends a menu command to a window.
void command(wxWindow* target, int id);

/// Sends Enter's text-enter event from a field, as its key press would.
void send_enter(wxWindow* field);

/// Closes the next pop-up menu with Escape shortly after it opens; keep it alive meanwhile.
std::unique_ptr<wxEvtHandler> close_popup_soon();

/// Sends a button's click event, as a press of the button would.
void click(wxWindow* button);

/// Presses Enter in a text field with the real keyboard (XTest).
void press_enter(wxWindow* field);

} // namespace ui

namespace ui
{
/// While it lives, files of more than max_bytes cannot be written, as on a full disk.
class DiskFull
{
public:
    explicit DiskFull(unsigned long max_bytes);
    ~DiskFull();
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    unsigned long old_soft_, old_hard_;
    void (*old_handler_)(int);
};
} // namespace ui
