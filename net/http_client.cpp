#include "net/http_client.h"

#include "net/curl_library.h"
#include "services/url.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace vandrel
{
namespace
{
/// The run's proxy, set before any request; read by every transfer.
std::mutex proxy_lock;
ProxyParts& run_proxy()
{
    static ProxyParts proxy;
    return proxy;
}

/// libcurl's functions, set by http_send once loaded, before anything here runs.
std::atomic<const CurlApi*> loaded_api{nullptr};

const CurlApi& api()
{
    return *loaded_api.load(std::memory_order_acquire);
}

/// What every handle of the run shares: connections, TLS sessions and name look-ups, so
/// that the requests of one action reuse one connection per host.
class Share
{
public:
    Share()
    {
        share_ = api().share_init();
        if (!share_)
            return;
        api().share_setopt(share_, CURLSHOPT_LOCKFUNC, &Share::lock);
        api().share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Share::unlock);
        api().share_setopt(share_, CURLSHOPT_USERDATA, this);
        api().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        api().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        api().share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    CURLSH* get() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        static_cast<Share*>(self)->mutexes_[index(data)].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* self)
    {
        static_cast<Share*>(self)->mutexes_[index(data)].unlock();
    }
    static std::size_t index(curl_lock_data data)
    {
        const auto i = static_cast<std::size_t>(data);
        return i < CURL_LOCK_DATA_LAST ? i : 0;
    }

    CURLSH* share_ = nullptr;
    std::mutex mutexes_[CURL_LOCK_DATA_LAST];
};

/// One share for the whole run; it lives until the process ends, since a transfer on a
/// worker thread may still hold it while the program exits.
CURLSH* run_share()
{
    static Share* share = new Share;
    return share->get();
}

struct EasyDeleter
{
    void operator()(CURL* c) const { api().easy_cleanup(c); }
};
struct ListDeleter
{
    void operator()(curl_slist* l) const { api().slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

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

/// The multi handles of the transfers that can be cancelled, for wake_transfers.
std::mutex waking_lock;
std::set<CURLM*>& waking()
{
    static std::set<CURLM*> multis;
    return multis;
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
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpFailure::Cancelled;
    default:
        return HttpFailure::Other;
    }
}

/// What a failed transfer through the settings' proxy says of the proxy itself, if anything.
std::optional<HttpFailure> proxy_failure(CURL* c, CURLcode code)
{
    long connect_code = 0;
    // tinyproxy answers a tunnel's bad credentials with 401 rather than 407.
    if (api().easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connect_code) == CURLE_OK &&
        (connect_code == 407 || connect_code == 401))
        return HttpFailure::ProxyRefused;
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: // every connection of the run goes to the proxy
        return HttpFailure::ProxyUnreachable;
    case CURLE_PROXY:
    {
        long why = 0;
        api().easy_getinfo(c, CURLINFO_PROXY_ERROR, &why);
        if (why == CURLPX_USER_REJECTED || why == CURLPX_NO_AUTH || why == CURLPX_RECV_AUTH ||
            why == CURLPX_SEND_AUTH)
            return HttpFailure::ProxyRefused;
        if (why == CURLPX_RECV_CONNECT || why == CURLPX_SEND_CONNECT ||
            why == CURLPX_RECV_ADDRESS || why == CURLPX_SEND_REQUEST)
            return HttpFailure::ProxyUnreachable;
        return std::nullopt;
    }
    case CURLE_OPERATION_TIMEDOUT:
    {
        // No connection made within the time: the proxy never answered.
        curl_off_t connected = 0;
        api().easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0)
            return HttpFailure::ProxyUnreachable;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::string proxy_text(HttpFailure kind, const std::string& address)
{
    return kind == HttpFailure::ProxyRefused
               ? "the proxy " + address + " refused the user name or password"
               : "the proxy " + address + " cannot be reached";
}

/// Runs the transfer through a multi handle that wake_transfers wakes, so that a cancel is
/// seen at once even while the peer sends nothing.
CURLcode run_transfer(CURL* easy, const std::atomic<bool>* cancel)
{
    if (!cancel)
        return api().easy_perform(easy);
    CURLM* multi = api().multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    api().multi_add_handle(multi, easy);
    {
        std::lock_guard<std::mutex> lock(waking_lock);
        waking().insert(multi);
    }
    CURLcode result = CURLE_OK;
    for (int running = 1; running;)
    {
        if (api().multi_perform(multi, &running) != CURLM_OK)
        {
            result = CURLE_RECV_ERROR;
            break;
        }
        if (cancel->load())
        {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // A backstop of a second: the wake comes at once when the flag is set.
        if (running && api().multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
        {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    int left = 0;
    while (CURLMsg* msg = api().multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy && result == CURLE_OK)
            result = msg->data.result;
    {
        std::lock_guard<std::mutex> lock(waking_lock);
        waking().erase(multi);
    }
    api().multi_remove_handle(multi, easy);
    api().multi_cleanup(multi);
    return result;
}

HttpResponse perform(const HttpRequest& request, const std::string& url, HttpMethod method)
{
    Easy easy(api().easy_init());
    if (!easy)
        throw HttpError(HttpFailure::Other, "cannot create an HTTP handle");
    CURL* c = easy.get();
    Sink sink{{}, request.max_body_bytes};
    char error[CURL_ERROR_SIZE] = "";

    List headers;
    for (const auto& h : request.headers)
    {
        curl_slist* grown = api().slist_append(headers.get(), h.c_str());
        if (!grown)
            throw HttpError(HttpFailure::Other, "out of memory for headers");
        headers.release();
        headers.reset(grown);
    }

    api().easy_setopt(c, CURLOPT_SHARE, run_share());
    // The CA bundle is read once and kept for the run instead of once per handle.
    api().easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 86400L);
    api().easy_setopt(c, CURLOPT_URL, url.c_str());
    api().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api().easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L); // followed by hand, checked per hop
    api().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api().easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeout_ms);
    api().easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    api().easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                      static_cast<curl_off_t>(request.max_body_bytes));
    api().easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
    api().easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    api().easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    if (headers)
        api().easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    ProxyParts proxy;
    {
        std::lock_guard<std::mutex> lock(proxy_lock);
        proxy = run_proxy();
    }
    if (!proxy.address.empty())
    {
        api().easy_setopt(c, CURLOPT_PROXY, proxy.address.c_str());
        if (proxy.has_credentials)
        {
            api().easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.user.c_str());
            api().easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        }
    }
    if (method == HttpMethod::Post)
    {
        api().easy_setopt(c, CURLOPT_POST, 1L);
        api().easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        api().easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(request.body.size()));
    }
    if (request.cookies)
    {
        api().easy_setopt(c, CURLOPT_COOKIEFILE, ""); // the cookie engine, with no file
        for (const auto& line : request.cookies->lines)
            api().easy_setopt(c, CURLOPT_COOKIELIST, line.c_str());
    }

    const CURLcode code = run_transfer(c, request.cancel);
    if (code != CURLE_OK)
    {
        const std::string text = *error ? error : api().easy_strerror(code);
        if (sink.overflow || code == CURLE_FILESIZE_EXCEEDED)
            throw HttpError(HttpFailure::TooLarge, "reply larger than the cap: " + text);
        if (!proxy.address.empty())
            if (const auto kind = proxy_failure(c, code))
                throw HttpError(*kind, proxy_text(*kind, proxy.address) + " (" + text + ")");
        throw HttpError(failure_kind(code), text);
    }

    if (request.cookies)
    {
        curl_slist* list = nullptr;
        if (api().easy_getinfo(c, CURLINFO_COOKIELIST, &list) == CURLE_OK)
        {
            request.cookies->lines.clear();
            for (const curl_slist* l = list; l; l = l->next)
                request.cookies->lines.emplace_back(l->data);
            api().slist_free_all(list);
        }
    }

    HttpResponse response;
    api().easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // A plain http request goes to the proxy itself, which answers bad credentials with 407
    // (tinyproxy with 401); neither service ever asks for HTTP authentication.
    if (!proxy.address.empty() && (response.status == 407 || response.status == 401))
        throw HttpError(HttpFailure::ProxyRefused,
                        proxy_text(HttpFailure::ProxyRefused, proxy.address) + " (" +
                            std::to_string(response.status) + ")");
    char* location = nullptr;
    if (api().easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        response.location = location;
    response.body = std::move(sink.body);
    return response;
}

bool is_redirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

void wake_transfers()
{
    const CurlApi* curl = loaded_api.load(std::memory_order_acquire);
    if (!curl)
        return; // no transfer has ever started
    std::lock_guard<std::mutex> lock(waking_lock);
    for (CURLM* multi : waking())
        curl->multi_wakeup(multi);
}

void use_proxy(const std::string& proxy)
{
    std::lock_guard<std::mutex> lock(proxy_lock);
    run_proxy() = proxy.empty() ? ProxyParts{} : split_proxy(proxy);
}

bool proxy_in_use()
{
    std::lock_guard<std::mutex> lock(proxy_lock);
    return !run_proxy().address.empty();
}

HttpResponse http_send(const HttpRequest& request)
{
    std::string why;
    const CurlApi* curl = load_network_library(kCurlLibrary, &why);
    if (!curl)
        throw HttpError(HttpFailure::Unavailable, why);
    loaded_api.store(curl, std::memory_order_release);
    std::string url = request.url;
    HttpMethod method = request.method;
    const std::string own = url_origin(url);
    for (int hops = 0;; ++hops)
    {
        HttpResponse hop = perform(request, url, method);
        if (!is_redirect(hop.status) || hop.location.empty() || request.max_redirects == 0 ||
            (request.keep_redirect && request.keep_redirect(hop.location)))
            return hop;
        if (hops >= request.max_redirects)
            throw HttpError(HttpFailure::Other, "too many redirects");
        // Only to the same scheme and host, checked on every hop: a text posted to the
        // service must not be posted on to whoever it names.
        const std::string next = url_origin(hop.location);
        bool allowed = !next.empty() && next == own;
        for (const auto& other : request.also_allowed)
            allowed = allowed || (!next.empty() && next == url_origin(other));
        if (!allowed)
            throw HttpError(HttpFailure::OffHost, "redirect off the service's host to " + next);
        if (hop.status != 307 && hop.status != 308)
            method = HttpMethod::Get;
        url = hop.location;
    }
}

} // namespace vandrel
