#pragma once
/// The one HTTP client of the program, over libcurl. Transport failures are exceptions with
/// a kind; any HTTP reply, whatever its status, is a response.

#include "net/failure.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class HttpFailure
{
    Connect,  ///< name resolution, refused or reset connection, TLS, proxy
    Timeout,  ///< while connecting or waiting for data
    TooLarge, ///< reply body over the cap
    Other     ///< too many redirects, a body cut short or undecodable, ...
};

using HttpError = Failure<HttpFailure>;

struct HttpRequest
{
    std::string url;
    std::string method = "GET"; ///< GET or POST
    std::vector<std::string> headers;
    std::string body; ///< POST body
    long timeout_ms = 20000;
    std::size_t max_body_bytes = 16 * 1024 * 1024;
};

struct HttpResponse
{
    long status = 0;
    std::string body;
    std::string content_type;
};

/// Sends one request; throws HttpError on a transport failure. TLS checks stay on, redirects
/// are followed a few times and never from https to http.
HttpResponse http_send(const HttpRequest& request);

/// Percent-encodes every byte but the unreserved ones (RFC 3986).
std::string url_encode(std::string_view value);

} // namespace vandrel
