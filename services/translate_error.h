#pragma once
/// Failures of a translation request, told apart by kind, each with its name and class.

#include "common/failure.h"
#include "common/texts.h"

#include <string>

namespace vandrel
{

enum class TranslateFailure
{
    Network,          ///< no connection, a time-out, a reply cut short
    ProxyRefused,     ///< the proxy of the settings refused its user name or password
    ProxyUnreachable, ///< the proxy of the settings cannot be reached
    Blocked,          ///< 429, a 403 with the "unusual traffic" page, a redirect to the block page
    HtmlPage,         ///< 200 with an HTML page instead of data
    AllBlocked,       ///< every request shape of the chain was blocked
    Rejected,         ///< 400/413/414: request too long or malformed
    ServiceError,     ///< 5xx or another unexpected status
    OffHost,          ///< a redirect off the service's hosts
    Cancelled,        ///< the user cancelled the request
    TooLarge,         ///< reply over the size cap
    BadReply,         ///< JSON without the expected shape
    KeyRefused,       ///< an engine refused its key (DeepL's 403, LibreTranslate's key)
    QuotaUsed,        ///< an engine's quota is used up (DeepL's 456)
    ModelMissing,     ///< the local model is not installed
    NoEngine          ///< no engine of the settings offers the language
};

using TranslateError = Failure<TranslateFailure>;

/// The kind's name in messages: "all-blocked".
constexpr const char* failure_name(TranslateFailure k)
{
    switch (k)
    {
    case TranslateFailure::Network:
        return "network";
    case TranslateFailure::ProxyRefused:
        return "proxy-refused";
    case TranslateFailure::ProxyUnreachable:
        return "proxy-unreachable";
    case TranslateFailure::Blocked:
        return "blocked";
    case TranslateFailure::HtmlPage:
        return "html-page";
    case TranslateFailure::AllBlocked:
        return "all-blocked";
    case TranslateFailure::Rejected:
        return "rejected";
    case TranslateFailure::ServiceError:
        return "service-error";
    case TranslateFailure::OffHost:
        return "off-host";
    case TranslateFailure::Cancelled:
        return "cancelled";
    case TranslateFailure::TooLarge:
        return "too-large";
    case TranslateFailure::BadReply:
        return "bad-reply";
    case TranslateFailure::KeyRefused:
        return "key-refused";
    case TranslateFailure::QuotaUsed:
        return "quota-used";
    case TranslateFailure::ModelMissing:
        return "model-missing";
    case TranslateFailure::NoEngine:
        return "no-engine";
    }
    return "failure";
}

constexpr FailureClass failure_class(TranslateFailure k)
{
    switch (k)
    {
    case TranslateFailure::Network:
    case TranslateFailure::ProxyRefused:
    case TranslateFailure::ProxyUnreachable:
        return FailureClass::Offline;
    case TranslateFailure::Blocked:
    case TranslateFailure::HtmlPage:
    case TranslateFailure::AllBlocked:
    case TranslateFailure::QuotaUsed:
        return FailureClass::Blocked;
    case TranslateFailure::NoEngine:
        return FailureClass::BadInput;
    default:
        return FailureClass::Other;
    }
}

/// The program's own text for the kinds that have one; null for the others.
constexpr const char* failure_text(TranslateFailure k)
{
    switch (k)
    {
    case TranslateFailure::ProxyRefused:
        return texts::kProxyRefused;
    case TranslateFailure::ProxyUnreachable:
        return texts::kProxyUnreachable;
    default:
        return nullptr;
    }
}

/// The service check's word for a kind that says more than its class; null for the others.
constexpr const char* check_word(TranslateFailure k)
{
    switch (k)
    {
    case TranslateFailure::ProxyRefused:
        return "proxy refused";
    case TranslateFailure::ProxyUnreachable:
        return "proxy unreachable";
    case TranslateFailure::KeyRefused:
        return "key refused";
    case TranslateFailure::QuotaUsed:
        return "quota used up";
    case TranslateFailure::ModelMissing:
        return "model missing";
    default:
        return nullptr;
    }
}

} // namespace vandrel
