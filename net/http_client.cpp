#include "net/http_client.h"

#include <curl/curl.h>
#include <memory>

namespace vandrel
{
namespace
{
struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensure_global_init()
{
    static CurlGlobal global;
}

struct EasyDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

Easy new_easy()
{
    ensure_global_init();
    Easy easy(curl_easy_init());
    if (!easy)
        throw HttpError(HttpFailure::Other, "cannot create an HTTP handle");
    return easy;
}

struct Sink
{
    std::string body;
    std::size_t cap;
    bool overflow = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body.size() + n > sink->cap)
    {
        sink->overflow = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->body.append(data, n);
    return n;
}

HttpFailure failure_kind(CURLcode code)
{
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SEND_ERROR: // connection reset while sending
    case CURLE_RECV_ERROR: // connection reset while receiving
    case CURLE_PROXY:
        return HttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    default:
        return HttpFailure::Other;
    }
}
} // namespace

HttpResponse http_send(const HttpRequest& request)
{
    Easy easy = new_easy();
    CURL* c = easy.get();
    Sink sink{{}, request.max_body_bytes};
    char error[CURL_ERROR_SIZE] = "";

    List headers;
    for (const auto& h : request.headers)
    {
        curl_slist* grown = curl_slist_append(headers.get(), h.c_str());
        if (!grown)
            throw HttpError(HttpFailure::Other, "out of memory for headers");
        headers.release();
        headers.reset(grown);
    }

    // A plain-http address (the loopback fakes) may redirect to http or https; an https one
    // only to https.
    const bool plain = request.url.rfind("http://", 0) == 0;
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, plain ? "http,https" : "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeout_ms);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body_bytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST")
    {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
    {
        const std::string text = *error ? error : curl_easy_strerror(code);
        if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED)
            throw HttpError(HttpFailure::TooLarge, "reply larger than the cap: " + text);
        throw HttpError(failure_kind(code), text);
    }

    HttpResponse response;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    if (type)
        response.content_type = type;
    response.body = std::move(sink.body);
    return response;
}

std::string url_encode(std::string_view value)
{
    Easy easy = new_easy();
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(easy.get(), value.data(), static_cast<int>(value.size())), curl_free);
    if (!escaped)
        throw HttpError(HttpFailure::Other, "cannot percent-encode a value");
    return escaped.get();
}

} // namespace vandrel
