/*
 * Translates text through a chain of request shapes, each with a method, endpoint, client and
 * reply form, and returns the first translation any of them gives. translate keeps the shapes that
 * can carry the text and skips those the shared BlockMemory holds as recently blocked. It moves on
 * to the next shape only after a block or an HTML page; any other failure leaves at once. A shape
 * that answers is forgotten from the memory, and a blocked one is remembered, so later calls skip
 * it for block_memory_s seconds. translate_with sends one request and checks its status and its
 * size.
 */
#include "net/translate_client.h"

#include "net/http_client.h"
#include "services/translate_reply.h"

#include <algorithm>

namespace vandrel
{
namespace
{
bool contains_ignoring_case(const std::string& text, std::string_view word)
{
    // Case folding covers ASCII A–Z only; other bytes, UTF-8 included, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

/// 429, or 403 with the block page ("Sorry...", unusual traffic, automated queries).
bool is_block_page(const HttpResponse& r)
{
    // Any 429 is a block whatever its body. A 403 is one only when its body carries a block-page
    // phrase; other 403s become ServiceError in check_status.
    if (r.status == 429)
        return true;
    return r.status == 403 && (contains_ignoring_case(r.body, "sorry...") ||
                               contains_ignoring_case(r.body, "unusual traffic") ||
                               contains_ignoring_case(r.body, "automated queries"));
}

/// A 200 whose body is not JSON data: an HTML page in its place.
bool is_html_page(const HttpResponse& r)
{
    // The reply must be a JSON array. A 200 with an empty or blank body, or one whose first
    // non-blank character is not '[', counts as an HTML page.
    const auto first = r.body.find_first_not_of(" \t\r\n");
    return r.status == 200 && (first == std::string::npos || r.body[first] != '[');
}

constexpr TransportKinds<TranslateFailure> kTransport = {
    TranslateFailure::Network,      TranslateFailure::TooLarge,
    TranslateFailure::OffHost,      TranslateFailure::Cancelled,
    TranslateFailure::ProxyRefused, TranslateFailure::ProxyUnreachable};

void check_status(const HttpResponse& r, const std::string& shape)
{
    const std::string what = shape + ": the service answered " + std::to_string(r.status);
    // Of the redirects, only those to the block page come back unfollowed.
    if (!r.location.empty())
        throw TranslateError(TranslateFailure::Blocked, what + " to its block page");
    if (is_block_page(r))
        throw TranslateError(TranslateFailure::Blocked, what + " (blocked)");
    if (is_html_page(r))
        throw TranslateError(TranslateFailure::HtmlPage, what + " with an HTML page");
    if (r.status == 200)
        return;
    // 400, 413 and 414 mean the service refused the request itself; every other status is
    // ServiceError.
    if (r.status == 400 || r.status == 413 || r.status == 414)
        throw TranslateError(TranslateFailure::Rejected, what);
    throw TranslateError(TranslateFailure::ServiceError, what);
}

bool is_block(const TranslateError& e)
{
    // Only these two kinds let translate remember the shape and go on to the next one.
    return e.kind() == TranslateFailure::Blocked || e.kind() == TranslateFailure::HtmlPage;
}

/// The address of shape for code, with the text in it for GET shapes.
std::string shape_url(const TranslateShape& shape, const std::string& text, const std::string& tl)
{
    // The source language is always auto, and only GET carries the text in q; POST sends it in the
    // body. GET with client "c", tl "de" and text "hi" gives endpoint?client=c&sl=auto&tl=de&q=hi,
    // with dt=t&ie=UTF-8&oe=UTF-8 before q for the Single reply form.
    std::string url =
        shape.endpoint + "?client=" + url_encode(shape.client) + "&sl=auto&tl=" + url_encode(tl);
    if (shape.reply == ShapeReply::Single)
        url += "&dt=t&ie=UTF-8&oe=UTF-8";
    if (shape.method == ShapeMethod::Get)
        url += "&q=" + url_encode(text);
    return url;
}

/// Whether the encoded address of a GET shape stays within the length it is allowed.
bool fits(const TranslateShape& shape, const std::string& url)
{
    // A max_url of 0 means no limit.
    return shape.max_url == 0 || url.size() <= shape.max_url;
}

/// Whether shape can take text at all: short enough for its address, and without line
/// breaks for translate_a/t, which drops them.
bool takes(const TranslateShape& shape, const std::string& text, const std::string& tl)
{
    if (shape.reply == ShapeReply::T && text.find_first_of("\r\n") != std::string::npos)
        return false;
    return fits(shape, shape_url(shape, text, tl));
}
} // namespace

BlockMemory& BlockMemory::shared()
{
    static BlockMemory memory;
    return memory;
}

std::string BlockMemory::key(const TranslateShape& shape)
{
    // A shape's entry is keyed on method, endpoint, client and reply form, not on its name, so
    // shapes equal in those four share one entry.
    return std::to_string(static_cast<int>(shape.method)) + " " + shape.endpoint + " " +
           shape.client + " " + std::to_string(static_cast<int>(shape.reply));
}

bool BlockMemory::blocked(const TranslateShape& shape, Clock::duration for_) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = blocked_.find(key(shape));
    // An entry blocks only while it is younger than for_; an older one stays in the map but no
    // longer counts.
    return it != blocked_.end() && Clock::now() - it->second < for_;
}

void BlockMemory::remember(const TranslateShape& shape)
{
    std::lock_guard<std::mutex> lock(mutex_);
    blocked_[key(shape)] = Clock::now();
}

void BlockMemory::forget(const TranslateShape& shape)
{
    std::lock_guard<std::mutex> lock(mutex_);
    blocked_.erase(key(shape));
}

TranslateClient::TranslateClient(TranslateSettings settings, BlockMemory& memory)
    : settings_(std::move(settings)), memory_(memory)
{
}

std::string TranslateClient::translate_with(const TranslateShape& shape, const std::string& text,
                                            const std::string& target_code) const
{
    HttpRequest request;
    request.url = shape_url(shape, text, target_code);
    // The length check is repeated here, so a call that did not go through takes fails with
    // Rejected before anything is sent.
    if (!fits(shape, request.url))
        throw TranslateError(TranslateFailure::Rejected, shape.name + ": the text is too long");
    request.headers = {"User-Agent: " + settings_.user_agent};
    if (shape.method == ShapeMethod::Post)
    {
        request.method = HttpMethod::Post;
        request.body = "q=" + url_encode(text);
        request.headers.push_back("Content-Type: application/x-www-form-urlencoded;charset=utf-8");
    }
    request.timeout_ms = settings_.timeout_ms;
    request.max_body_bytes = settings_.max_reply_bytes;
    request.cancel = cancel_;
    // Each endpoint of the chain goes into also_allowed, and request_origins gives
    // is_block_redirect the same endpoints; check_status reports a redirect kept by keep_redirect
    // as Blocked.
    for (const auto& other : settings_.chain)
        request.also_allowed.push_back(other.endpoint);
    request.keep_redirect = [this](const std::string& location)
    { return is_block_redirect(location, request_origins()); };

    const HttpResponse reply = send_as(request, kTransport);
    check_status(reply, shape.name);
    std::string translation = shape.reply == ShapeReply::T
                                  ? parse_t_reply(reply.body)
                                  : parse_single_reply(reply.body, text.empty());
    // No language takes sixteen times the bytes of another: a longer answer is not one to
    // this request, and would only fill the window and the clipboard.
    if (translation.size() > 4096 + 16 * text.size())
        throw TranslateError(TranslateFailure::BadReply,
                             shape.name + ": a translation out of all proportion to the text");
    return translation;
}

std::vector<std::string> TranslateClient::request_origins() const
{
    std::vector<std::string> out;
    for (const auto& shape : settings_.chain)
        out.push_back(shape.endpoint);
    return out;
}

std::string TranslateClient::translate(const std::string& text,
                                       const std::string& target_code) const
{
    std::vector<const TranslateShape*> usable;
    for (const auto& shape : settings_.chain)
        if (takes(shape, text, target_code))
            usable.push_back(&shape);
    // No shape takes the text, either because it is too long for every address or because of line
    // breaks with only T shapes.
    if (usable.empty())
        throw TranslateError(TranslateFailure::Rejected,
                             "no request shape of the translation service takes this text");
    const auto memory_span = std::chrono::seconds(settings_.block_memory_s);
    // When every shape is remembered as blocked, each is asked again rather than none.
    const bool all_remembered =
        std::all_of(usable.begin(), usable.end(),
                    [&](const TranslateShape* s) { return memory_.blocked(*s, memory_span); });
    for (const TranslateShape* shape : usable)
    {
        if (!all_remembered && memory_.blocked(*shape, memory_span))
            continue;
        try
        {
            std::string translation = translate_with(*shape, text, target_code);
            memory_.forget(*shape);
            return translation;
        }
        catch (const TranslateError& e)
        {
            // Rejected, network and other errors leave the chain at once; only blocks move on to
            // the next shape.
            if (!is_block(e))
                throw;
            memory_.remember(*shape);
        }
    }
    // Reached when every shape asked was blocked and the others were skipped as remembered.
    throw TranslateError(TranslateFailure::AllBlocked,
                         "every request shape of the translation service is blocked");
}

} // namespace vandrel
