/*
 * Turns any exception that reaches a front end into one FailureReport, and also builds probe
 * failures and the guest-route warning. report tries the program's failure types in turn with
 * dynamic_cast and passes each one to the template of. That template takes the kind's name and
 * class, derives the exit status from the class and writes the line. Any other exception gets a
 * generic name. probe_failure maps a probe result to a ProbeError or to nothing, and
 * account_warning reuses report's line.
 */
#include "actions/failure_report.h"

#include "common/text_file.h"
#include "common/texts.h"
#include "services/translate_error.h"
#include "services/url.h"

namespace vandrel
{
namespace
{
// Only these input kinds have a text of their own; any other kind gives null, so its report's text
// stays empty and its line carries just the exception's reason.
const char* failure_text(InputFailure k)
{
    switch (k)
    {
    case InputFailure::TooLong:
        return texts::kFileTooLong;
    case InputFailure::Unreadable:
        return texts::kFileUnreadable;
    case InputFailure::BadLink:
        return texts::kBadLink;
    default:
        return nullptr;
    }
}

// Needs failure_name, failure_class and failure_text for each Kind it is used with. For example,
// name "bad-link", text T and reason R give "bad-link: T (R)", while a kind with no text gives
// "bad-link: R".
template <class Kind> FailureReport of(const Failure<Kind>& e)
{
    FailureReport r;
    r.name = failure_name(e.kind());
    r.failure_class = failure_class(e.kind());
    r.status = exit_status(r.failure_class);
    if (const char* text = failure_text(e.kind()))
        r.text = text;
    r.line =
        r.name + ": " + (r.text.empty() ? std::string(e.what()) : r.text + " (" + e.what() + ")");
    return r;
}
} // namespace

// Other, and any value not named here, falls through to kServiceFailure.
int exit_status(FailureClass c)
{
    switch (c)
    {
    case FailureClass::Offline:
        return kOffline;
    case FailureClass::Blocked:
        return kBlocked;
    case FailureClass::BadInput:
        return kBadInput;
    case FailureClass::Other:
        break;
    }
    return kServiceFailure;
}

FailureReport report(const std::exception& e)
{
    if (const auto* t = dynamic_cast<const TranscriptError*>(&e))
        return of(*t);
    if (const auto* t = dynamic_cast<const TranslateError*>(&e))
        return of(*t);
    if (const auto* p = dynamic_cast<const ProbeError*>(&e))
        return of(*p);
    if (const auto* i = dynamic_cast<const InputError*>(&e))
    {
        FailureReport r = of(*i);
        // The file's own sentences say it all; a bad link's reason only repeats the link.
        if (i->kind() == InputFailure::TooLong || i->kind() == InputFailure::BadLink)
            r.line = r.name + ": " + r.text;
        return r;
    }
    FailureReport r;
    // No class is set here, so these reports keep Other and the kServiceFailure status of the
    // struct's defaults.
    r.name = dynamic_cast<const FileError*>(&e) ? "output" : "failure";
    r.line = r.name + ": " + e.what();
    return r;
}

std::optional<ProbeError> probe_failure(ProbeResult result, ProbeFailure tool,
                                        const std::string& proxy)
{
    // Proxy results are checked first, so they win over the tool's offline text whatever tool
    // probed.
    if (result == ProbeResult::ProxyRefused)
        return ProbeError(ProbeFailure::ProxyRefused, "the proxy " + without_credentials(proxy) +
                                                          " refused the user name or password");
    if (result == ProbeResult::ProxyUnreachable)
        return ProbeError(ProbeFailure::ProxyUnreachable,
                          "the proxy " + without_credentials(proxy) + " cannot be reached");
    // For the video site any result but Online counts as a failure; the other tools fail only when
    // is_offline says so. The error carries an empty reason.
    if (tool != ProbeFailure::VideoSite ? is_offline(result) : result != ProbeResult::Online)
        return ProbeError(tool, "");
    return std::nullopt;
}

std::string account_warning(const TranscriptError& e)
{
    // For example "name: text (reason); the video site was asked as a guest".
    return report(e).line + "; the video site was asked as a guest";
}

} // namespace vandrel
