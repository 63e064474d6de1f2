/*
 * Runs a connectivity probe behind the waiting indicator and warns as WarnWhen says: with
 * AnyFailure every result but Online warns, with Offline only the results is_offline accepts. A
 * refused or unreachable proxy gets its own text in place of the caller's warning.
 */
#include "programs/connectivity.h"

#include "common/texts.h"
#include "programs/message_boxes.h"
#include "programs/waiting.h"

namespace vandrel
{

ProbeResult probe_with_warning(wxWindow* window,
                               const std::function<ProbeResult(const std::atomic<bool>&)>& send,
                               const wxString& warning, WarnWhen when)
{
    const ProbeResult result =
        wait_for(window, wxString::FromUTF8("جارٍ التحقق من الاتصال بالإنترنت…"), send);
    if (when == WarnWhen::AnyFailure ? result != ProbeResult::Online : is_offline(result))
    {
        // A proxy that fails is named: a wrong password is not a missing network.
        if (result == ProbeResult::ProxyRefused)
            show_warning(wxString::FromUTF8(texts::kProxyRefused));
        else if (result == ProbeResult::ProxyUnreachable)
            show_warning(wxString::FromUTF8(texts::kProxyUnreachable));
        else
            show_warning(warning);
    }
    // The result comes back whether or not a box was shown, so the caller decides how to go on.
    return result;
}

} // namespace vandrel
