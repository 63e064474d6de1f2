#pragma once
/// The one HTTP client of the program, over libcurl. Transport failures are exceptions with
/// a kind; any HTTP reply, whatever its status, is a response.

#include "common/failure.h"
#include "services/url.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class HttpFailure
{
    Connect,          ///< name resolution, refused or reset connection, TLS
    Timeout,          ///< while connecting or waiting for data
    ProxyRefused,     ///< the proxy of the settings refused its user name or password
    ProxyUnreachable, ///< the proxy of the settings cannot be reached
    TooLarge,         ///< reply body over the cap
    OffHost,          ///< a redirect to another scheme or host than the request allows
    Cancelled,        ///< the user cancelled the transfer
    Unavailable,      ///< the network library cannot be loaded
    Other             ///< too many redirects, a body cut short or undecodable, ...
};

using HttpError = Failure<HttpFailure>;

enum class HttpMethod
{
    Get,
    Post
};

/// Cookies carried from one request to the next, as libcurl's cookie lines.
struct CookieJar
{
    std::vector<std::string> lines;
};

struct HttpRequest
{
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<std::string> headers;
    std::string body; ///< POST body
    long timeout_ms = 20000;
    std::size_t max_body_bytes = 16 * 1024 * 1024;
    /// Redirects followed at most; each must stay on the request's own scheme and host or
    /// on one of also_allowed ("scheme://host[:port]").
    int max_redirects = 3;
    std::vector<std::string> also_allowed;
    /// A redirect to an address for which this is true is not followed: it is the reply.
    std::function<bool(const std::string& location)> keep_redirect;
    /// Sent with the request and updated from its reply, when set.
    CookieJar* cookies = nullptr;
    /// Set from another thread, then wake_transfers(), to abort the transfer (Cancelled).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse
{
    long status = 0;
    std::string body;
    std::string location; ///< where a redirect points, absolute; empty for other replies
};

/// The proxy of every later request of the run (http://, https:// or socks5h://); empty for
/// libcurl's usual environment variables. Its user name and password go to libcurl apart
/// from the address, so that any character may stand in them.
void use_proxy(const std::string& proxy);

/// Whether the run goes through a proxy of the settings.
bool proxy_in_use();

/// Wakes every transfer under way that has a cancel flag, so that one whose flag was just set
/// ends at once (Cancelled) instead of when its peer next sends something.
void wake_transfers();

/// Sends one request; throws HttpError on a transport failure. TLS checks stay on.
HttpResponse http_send(const HttpRequest& request);

/// What a service client calls each transport failure.
template <class Kind> struct TransportKinds
{
    Kind network; ///< no connection, a time-out, an unloadable library, anything else
    Kind too_large;
    Kind off_host;
    Kind cancelled;
    Kind proxy_refused;
    Kind proxy_unreachable;
};

/// http_send, with a transport failure thrown as the client's own Failure<Kind>.
template <class Kind>
HttpResponse send_as(const HttpRequest& request, const TransportKinds<Kind>& kinds)
{
    try
    {
        return http_send(request);
    }
    catch (const HttpError& e)
    {
        const Kind kind = e.kind() == HttpFailure::TooLarge           ? kinds.too_large
                          : e.kind() == HttpFailure::OffHost          ? kinds.off_host
                          : e.kind() == HttpFailure::Cancelled        ? kinds.cancelled
                          : e.kind() == HttpFailure::ProxyRefused     ? kinds.proxy_refused
                          : e.kind() == HttpFailure::ProxyUnreachable ? kinds.proxy_unreachable
                                                                      : kinds.network;
        throw Failure<Kind>(kind, e.what());
    }
}

} // namespace vandrel
