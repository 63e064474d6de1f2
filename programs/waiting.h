#pragma once
/// Waiting for the network without looking dead: the work runs on a worker thread while the
/// handler that asked for it waits in a nested event loop. The windows repaint, the busy
/// cursor shows, all input is held (nothing typed meanwhile runs afterwards), and after half
/// a second a small indicator over the waiting window says what it waits for, with a Cancel
/// button that aborts the transfer. To the handler, the call returns its result or throws
/// its failure in place, as if it had run there.

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <wx/string.h>

class wxWindow;

namespace vandrel
{

/// Runs work(cancel) on a worker thread and waits for it as described above; rethrows what
/// work threw. No wx call may be made inside work.
void wait_for_work(wxWindow* window, const wxString& what,
                   const std::function<void(const std::atomic<bool>& cancel)>& work);

/// The same for work that returns a value.
template <class Work> auto wait_for(wxWindow* window, const wxString& what, Work work)
{
    using Result = std::invoke_result_t<Work, const std::atomic<bool>&>;
    if constexpr (std::is_void_v<Result>)
        wait_for_work(window, what, work);
    else
    {
        std::optional<Result> result;
        wait_for_work(window, what,
                      [&](const std::atomic<bool>& cancel) { result.emplace(work(cancel)); });
        return std::move(*result);
    }
}

/// Whether a wait is under way (the program then takes no other action).
bool waiting();

/// The control that had the focus when the last wait began, while it lives: a box that
/// follows a wait gives the focus back to it, since GTK tells of the focus late.
wxWindow* focus_before_last_wait();

} // namespace vandrel
