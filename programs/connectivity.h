#pragma once
/// The windows' connectivity probe: the probe sent while the window waits, and its warning
/// box when the network seems missing.

#include "net/probe.h"

#include <functional>
#include <wx/string.h>

class wxWindow;

namespace vandrel
{

/// When a probe's warning is shown: when it finds no network (the translators), or on any
/// failure of its request (the subtitle tool).
enum class WarnWhen
{
    Offline,
    AnyFailure
};

/// Runs send (an action's probe) while window waits (see waiting.h) and shows warning in the
/// warning box as when says; the probe's result.
ProbeResult probe_with_warning(wxWindow* window,
                               const std::function<ProbeResult(const std::atomic<bool>&)>& send,
                               const wxString& warning, WarnWhen when = WarnWhen::Offline);

} // namespace vandrel
