#pragma once
/// The connectivity probe: one GET to a public page before online work.

#include <atomic>
#include <string>

namespace vandrel
{

enum class ProbeResult
{
    Online,           ///< any HTTP reply, whatever its status
    ConnectFailed,    ///< name resolution, refused or reset connection, TLS
    TimedOut,         ///< no answer within the time-out
    ProxyRefused,     ///< the proxy of the settings refused its user name or password
    ProxyUnreachable, ///< the proxy of the settings cannot be reached
    OtherFailure      ///< anything else (too many redirects, a reply cut short, ...)
};

/// Whether the probe says the network is missing: no connection, or no answer in time, the
/// proxy's own failures among them.
constexpr bool is_offline(ProbeResult r)
{
    return r == ProbeResult::ConnectFailed || r == ProbeResult::TimedOut ||
           r == ProbeResult::ProxyRefused || r == ProbeResult::ProxyUnreachable;
}

/// Sends the probe request; the reply is neither examined nor kept.
ProbeResult probe_page(const std::string& url, long timeout_ms,
                       const std::atomic<bool>* cancel = nullptr);

} // namespace vandrel
