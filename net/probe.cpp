#include "net/probe.h"

#include "net/http_client.h"

namespace vandrel
{

ProbeResult probe_page(const std::string& url, long timeout_ms, const std::atomic<bool>* cancel)
{
    HttpRequest request;
    request.url = url;
    request.timeout_ms = timeout_ms;
    // A home page is small; a bigger reply still proves the network is there.
    request.max_body_bytes = 4 * 1024 * 1024;
    // A redirect is a reply too: the network is there, wherever it points.
    request.max_redirects = 0;
    request.cancel = cancel;
    try
    {
        http_send(request);
        return ProbeResult::Online;
    }
    catch (const HttpError& e)
    {
        switch (e.kind())
        {
        case HttpFailure::Connect:
            return ProbeResult::ConnectFailed;
        case HttpFailure::Timeout:
            return ProbeResult::TimedOut;
        case HttpFailure::ProxyRefused:
            return ProbeResult::ProxyRefused;
        case HttpFailure::ProxyUnreachable:
            return ProbeResult::ProxyUnreachable;
        case HttpFailure::TooLarge:
            return ProbeResult::Online;
        case HttpFailure::OffHost:
        case HttpFailure::Cancelled:
        case HttpFailure::Unavailable:
        case HttpFailure::Other:
            break;
        }
        return ProbeResult::OtherFailure;
    }
}

} // namespace vandrel
