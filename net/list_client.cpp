/*
 * Lists the video ids of a mix, a playlist or a channel tab by posting InnerTube requests to the
 * video site and following each reply's next item or continuation token. list picks the path by
 * link kind. page retries a single request and turns site errors into TranscriptFailure kinds.
 * post builds each request with the shared cookie jar and the visitor id the last good page handed
 * back. take merges a page's ids into the result without duplicates. requests_ counts the posts of
 * one list call, while visitor_ carries over from one call to the next.
 */
#include "net/list_client.h"

#include "formats/video_link.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace vandrel
{
namespace
{
// Quotes and escapes s as a JSON string literal, so ids, links and tokens can be spliced into the
// hand-built field text; e.g. a"b becomes "a\"b" with its quotes.
std::string json_string(const std::string& s)
{
    return nlohmann::json(s).dump();
}

bool has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

ListClient::ListClient(TranscriptSettings settings) : settings_(std::move(settings))
{
    // Consent that accepts all: mixes need it.
    const bool tail = !settings_.cookie_domain.empty() && settings_.cookie_domain[0] == '.';
    // The line is tab-separated in cookie-file form: domain, TRUE when the domain starts with a
    // dot so subdomains share it, path /, secure only for an https origin, expiry 0, then name and
    // value.
    jar_.lines.push_back(settings_.cookie_domain + "\t" + (tail ? "TRUE" : "FALSE") + "\t/\t" +
                         (settings_.origin.rfind("https://", 0) == 0 ? "TRUE" : "FALSE") +
                         "\t0\tSOCS\tCAI");
}

// Every request goes to /youtubei/v1/<endpoint> as the web client (client name 1 and the settings'
// version), and list_request_body wraps the inner fields text. Transport failures become the
// listed TranscriptFailure kinds, and 429 or 403 throw Blocked before the caller sees the status,
// so page never retries them.
HttpResponse ListClient::post(const std::string& endpoint, const std::string& fields)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.origin + "/youtubei/v1/" + endpoint + "?prettyPrint=false";
    request.headers = {"Content-Type: application/json", "X-YouTube-Client-Name: 1",
                       "X-YouTube-Client-Version: " + settings_.web_client_version,
                       "Origin: " + settings_.origin, "User-Agent: " + settings_.user_agent};
    // The visitor id goes along only once a page has returned a plausible one, so the first
    // request of a fresh client is sent without it.
    if (!visitor_.empty())
        request.headers.push_back("X-Goog-Visitor-Id: " + visitor_);
    request.body = list_request_body(settings_.web_client_version, fields);
    request.timeout_ms = settings_.timeout_ms;
    request.max_body_bytes = settings_.max_reply_bytes;
    request.cookies = &jar_;
    request.cancel = cancel_;
    // Counted before sending, so a request that throws still counts; list resets the count and
    // reports it in its result.
    ++requests_;
    const HttpResponse r =
        send_as(request, TransportKinds<TranscriptFailure>{
                             TranscriptFailure::Network, TranscriptFailure::TooLarge,
                             TranscriptFailure::UntrustedTrack, TranscriptFailure::Cancelled,
                             TranscriptFailure::ProxyRefused, TranscriptFailure::ProxyUnreachable});
    if (r.status == 429 || r.status == 403)
        fail(TranscriptFailure::Blocked,
             "the video site answered " + std::to_string(r.status) + " to a list request");
    return r;
}

std::optional<ListPage> ListClient::page(const std::string& endpoint, const std::string& fields,
                                         bool first, ChannelTab tab)
{
    std::string why;
    // Four tries in all. A 400 or a reply naming an error throws at once, and a 404 throws only on
    // the first page. A 200 without a list, a 404 on a continuation and any other status are tried
    // again, and why keeps the last reason for the final message.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const HttpResponse r = post(endpoint, fields);
        if (r.status == 400)
            fail(TranscriptFailure::ListUnreadable, "the site refused the list request (400)");
        if (r.status == 200)
        {
            ListPage p = parse_list_page(r.body, tab);
            // Only plausible visitor data replaces the kept one, so a bad value in a reply cannot
            // spoil the header on later requests.
            if (!p.visitor_data.empty() && plausible_visitor(p.visitor_data))
                visitor_ = p.visitor_data;
            // The site's error text picks the kind: text containing "does not exist" gives
            // ListNotFound, "private" gives PrivateList, and anything else ListUnreadable.
            if (!p.error.empty())
                fail(has(p.error, "does not exist") ? TranscriptFailure::ListNotFound
                     : has(p.error, "private")      ? TranscriptFailure::PrivateList
                                                    : TranscriptFailure::ListUnreadable,
                     p.error);
            if (p.parsed)
                return p;
            why = "a reply without a list";
        }
        else if (r.status == 404 && first)
            fail(TranscriptFailure::ListNotFound, "the site does not know this list (404)");
        else
            why = "HTTP " + std::to_string(r.status);
    }
    // After four misses the first page throws with the last reason, e.g. "the list could not be
    // read: HTTP 500"; a continuation returns none instead, and list keeps what it already has.
    if (first)
        fail(TranscriptFailure::ListUnreadable, "the list could not be read: " + why);
    return std::nullopt;
}

// Resolves a channel link to a browse id through resolve_url, following at most three hops. A
// channel or browse page whose id starts with UC is the answer, and an unknown page type carrying
// a further url is followed. Anything else throws ListUnreadable, as does a third hop that still
// has not reached a channel.
std::string ListClient::channel_id(const std::string& link)
{
    std::string url = link;
    for (int hop = 0; hop < 3; ++hop)
    {
        const HttpResponse r = post("navigation/resolve_url", "\"url\":" + json_string(url));
        if (r.status == 404)
            fail(TranscriptFailure::ListNotFound, "channel not found: " + link);
        if (r.status != 200)
            fail(TranscriptFailure::ListUnreadable,
                 "resolve_url answered " + std::to_string(r.status));
        const auto resolved = parse_resolved_url(r.body);
        if (!resolved)
            fail(TranscriptFailure::ListUnreadable, "resolve_url answered without an endpoint");
        if ((resolved->page_type == "WEB_PAGE_TYPE_CHANNEL" ||
             resolved->page_type == "WEB_PAGE_TYPE_BROWSE") &&
            resolved->browse_id.rfind("UC", 0) == 0)
            return resolved->browse_id;
        if (resolved->page_type != "WEB_PAGE_TYPE_UNKNOWN" || resolved->url.empty())
            fail(TranscriptFailure::ListUnreadable, "not a channel: " + link);
        url = resolved->url;
    }
    fail(TranscriptFailure::ListUnreadable, "the channel's link leads nowhere: " + link);
}

// Appends the page's valid, unseen ids until out holds max. fresh reports whether this page added
// any, which list uses to tell a page of repeats from a new one.
void ListClient::take(const ListPage& page, std::size_t max, ListedVideos& out, bool& fresh)
{
    fresh = false;
    for (const auto& id : page.videos)
    {
        if (out.ids.size() >= max)
            return;
        if (is_video_id(id) && std::find(out.ids.begin(), out.ids.end(), id) == out.ids.end())
        {
            out.ids.push_back(id);
            fresh = true;
        }
    }
}

ListedVideos ListClient::list(const ListLink& link, std::size_t max)
{
    ListedVideos out;
    requests_ = 0;
    if (link.needs_account)
        fail(TranscriptFailure::ListUnreadable,
             "the list " + link.playlist + " belongs to a signed-in account");
    // max 0 means the whole list, still cut at kMaxListVideos; e.g. max 0 gives 5000, max 200
    // gives 200, and max 9000 gives 5000.
    const std::size_t cap = std::min(max ? max : kMaxListVideos, kMaxListVideos);
    bool fresh = false;
    if (link.kind == ListKind::Mix)
    {
        // Without a max, a mix stops at the settings' mix_length instead of the list cap.
        const std::size_t length = max ? cap : settings_.mix_length;
        std::string fields = "\"playlistId\":" + json_string(link.playlist) +
                             (link.video.empty() ? "" : ",\"videoId\":" + json_string(link.video));
        // Each later page is asked from the video and index of the next item the previous page
        // named. The loop stops on no page, a page that added nothing, a page with no next item,
        // or kMaxListPages pages.
        for (int pages = 0; pages < kMaxListPages && out.ids.size() < length; ++pages)
        {
            const std::optional<ListPage> p = page("next", fields, pages == 0, ChannelTab::Videos);
            if (!p)
                break;
            take(*p, length, out, fresh);
            if (!fresh || !p->next)
                break;
            fields = "\"playlistId\":" + json_string(link.playlist) +
                     ",\"videoId\":" + json_string(p->next->video) +
                     ",\"playlistIndex\":" + std::to_string(p->next->index) +
                     (p->next->params.empty() ? "" : ",\"params\":" + json_string(p->next->params));
        }
        // The warning is added whenever a mix is listed, however the loop ended.
        out.warnings.push_back("the mix " + link.playlist + " never ends: its first " +
                               std::to_string(out.ids.size()) + " videos (--max for more)");
        out.requests = requests_;
        return out;
    }

    std::optional<ListPage> first;
    // A playlist is browsed under its id prefixed with VL, together with a fixed params value.
    if (link.kind == ListKind::Playlist)
        first =
            page("browse",
                 "\"browseId\":" + json_string("VL" + link.playlist) + ",\"params\":\"wgYCCAA=\"",
                 true, ChannelTab::Videos);
    else
    {
        // A channel id already in the link is used as it is; otherwise the link is resolved first,
        // at the cost of up to three extra requests.
        std::string channel = link.channel.empty() ? channel_id(link.resolve) : link.channel;
        // At most three browses: when the reply redirects to another channel id the tab is asked
        // there again, while a redirect to the same id or the third hop ends the loop.
        for (int hop = 0;; ++hop)
        {
            try
            {
                first = page("browse",
                             "\"browseId\":" + json_string(channel) +
                                 ",\"params\":" + json_string(tab_params(link.tab)),
                             true, link.tab);
            }
            catch (const TranscriptError& e)
            {
                // Only a 400 on the tab request is recovered, recognized by the "(400)" that page
                // writes into its message; every other failure propagates.
                if (e.kind() != TranscriptFailure::ListUnreadable || !has(e.what(), "(400)"))
                    throw;
                // Stale params: the tab's own, from the channel's tab list.
                const std::optional<ListPage> home =
                    page("browse", "\"browseId\":" + json_string(channel), true, link.tab);
                // page called with first set either returns a page or throws, so home holds a
                // value here.
                if (home->tab_params.empty())
                    fail(TranscriptFailure::ListUnreadable,
                         std::string("the channel has no ") + tab_title(link.tab) + " tab");
                first = page("browse",
                             "\"browseId\":" + json_string(channel) +
                                 ",\"params\":" + json_string(home->tab_params),
                             true, link.tab);
            }
            if (first->redirect.empty() || first->redirect == channel || hop >= 2)
                break;
            channel = first->redirect;
        }
    }
    take(*first, cap, out, fresh);
    // Every continuation token sent so far; a token seen again ends the loop, so tokens that cycle
    // cannot keep it running.
    std::vector<std::string> tokens;
    std::optional<std::string> token = first->token;
    // pages starts at 1 because the first page is already taken, so kMaxListPages bounds the first
    // page and its continuations together.
    for (int pages = 1; token && out.ids.size() < cap; ++pages)
    {
        if (std::find(tokens.begin(), tokens.end(), *token) != tokens.end())
            break;
        if (pages >= kMaxListPages)
        {
            out.warnings.push_back("the list has more than " + std::to_string(kMaxListPages) +
                                   " pages: its first " + std::to_string(out.ids.size()) +
                                   " videos");
            break;
        }
        tokens.push_back(*token);
        const std::optional<ListPage> next =
            page("browse", "\"continuation\":" + json_string(*token), false, link.tab);
        // A continuation that still fails after four tries ends the listing with a warning, and
        // the ids gathered so far are returned.
        if (!next)
        {
            out.warnings.push_back("the site stopped answering for the list's next page: it "
                                   "may be incomplete (" +
                                   std::to_string(out.ids.size()) + " videos)");
            break;
        }
        take(*next, cap, out, fresh);
        // A page with a token and no items is not the end; one of repeats is.
        if (!fresh && !next->videos.empty())
            break;
        token = next->token;
    }
    // With max 0, reaching the cap is taken as a sign the list is longer; only the count is
    // checked.
    if (out.ids.size() >= kMaxListVideos && !max)
        out.warnings.push_back("the list holds more than " + std::to_string(kMaxListVideos) +
                               " videos: its first " + std::to_string(kMaxListVideos));
    out.requests = requests_;
    return out;
}

} // namespace vandrel
