#pragma once
/// A probe that found no network, or a proxy of the settings failing, as a failure of its
/// own: said with the offline text of the tool that probed, or by the proxy's name.

#include "common/failure.h"
#include "common/texts.h"
#include "net/probe.h"

#include <optional>

#include <string>

namespace vandrel
{

enum class ProbeFailure
{
    TextTranslator, ///< the text translator's probe found no network
    FileTranslator, ///< the file translator's
    VideoSite,      ///< the subtitle tool's: no network, or no answer from the video site
    ProxyRefused,   ///< the proxy of the settings refused its user name or password
    ProxyUnreachable
};

using ProbeError = Failure<ProbeFailure>;

constexpr const char* failure_name(ProbeFailure k)
{
    switch (k)
    {
    case ProbeFailure::ProxyRefused:
        return "proxy-refused";
    case ProbeFailure::ProxyUnreachable:
        return "proxy-unreachable";
    default:
        return "offline";
    }
}

constexpr FailureClass failure_class(ProbeFailure)
{
    return FailureClass::Offline;
}

constexpr const char* failure_text(ProbeFailure k)
{
    switch (k)
    {
    case ProbeFailure::TextTranslator:
        return texts::kOfflineText;
    case ProbeFailure::FileTranslator:
        return texts::kOfflineFiles;
    case ProbeFailure::VideoSite:
        return texts::kOfflineVideo;
    case ProbeFailure::ProxyRefused:
        return texts::kProxyRefused;
    case ProbeFailure::ProxyUnreachable:
        return texts::kProxyUnreachable;
    }
    return texts::kOfflineText;
}

/// The failure of a probe's result: the proxy's own (named without its credentials) when it
/// failed at the proxy, else the offline text of tool; nothing when it is not one.
std::optional<ProbeError> probe_failure(ProbeResult result, ProbeFailure tool,
                                        const std::string& proxy);

} // namespace vandrel
