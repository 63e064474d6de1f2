#include "net/translate_client.h"

#include "net/http_client.h"
#include "net/translate_reply.h"

namespace vandrel
{
namespace
{
/// 429, or 403 with the "Sorry..." page about unusual traffic.
bool is_block_page(const HttpResponse& r)
{
    const bool sorry_page = r.body.find("Sorry...") != std::string::npos ||
                            r.body.find("unusual traffic") != std::string::npos;
    return r.status == 429 || (r.status == 403 && sorry_page);
}

/// Sends the request and maps every failure that is not the block page.
HttpResponse send(const HttpRequest& request)
{
    try
    {
        return http_send(request);
    }
    catch (const HttpError& e)
    {
        const auto kind = e.kind() == HttpFailure::TooLarge ? TranslateFailure::TooLarge
                                                            : TranslateFailure::Network;
        throw TranslateError(kind, e.what());
    }
}

void check_status(const HttpResponse& r)
{
    if (r.status == 200)
        return;
    const std::string what = "translation service answered " + std::to_string(r.status);
    if (is_block_page(r))
        throw TranslateError(TranslateFailure::Blocked, what + " (unusual traffic)");
    if (r.status == 400 || r.status == 413 || r.status == 414)
        throw TranslateError(TranslateFailure::Rejected, what);
    throw TranslateError(TranslateFailure::ServiceError, what);
}
} // namespace

TranslateClient::TranslateClient(TranslateSettings settings) : settings_(std::move(settings)) {}

std::string TranslateClient::translate(const std::string& text,
                                       const std::string& target_code) const
{
    const std::string tl = url_encode(target_code);
    HttpRequest post;
    post.method = "POST";
    post.url = settings_.endpoint + "?client=" + url_encode(settings_.client) +
               "&sl=auto&tl=" + tl + "&dt=t&ie=UTF-8&oe=UTF-8";
    post.body = "q=" + url_encode(text);
    post.headers = {"User-Agent: " + settings_.user_agent,
                    "Content-Type: application/x-www-form-urlencoded;charset=utf-8"};
    post.timeout_ms = settings_.timeout_ms;
    post.max_body_bytes = settings_.max_reply_bytes;

    const HttpResponse reply = send(post);
    if (!is_block_page(reply))
    {
        check_status(reply);
        return parse_single_reply(reply.body, text.empty());
    }

    // The main client id is blocked now and then while others still answer: one fallback.
    HttpRequest get;
    get.url = settings_.fallback_endpoint + "?client=" + url_encode(settings_.fallback_client) +
              "&sl=auto&tl=" + tl + "&q=" + url_encode(text);
    if (settings_.fallback_endpoint.empty() || get.url.size() > settings_.fallback_max_url)
        check_status(reply);
    get.headers = {"User-Agent: " + settings_.user_agent};
    get.timeout_ms = settings_.timeout_ms;
    get.max_body_bytes = settings_.max_reply_bytes;
    const HttpResponse fallback = send(get);
    check_status(fallback);
    return parse_t_reply(fallback.body);
}

} // namespace vandrel
