#include "net/transcript_client.h"

#include <algorithm>

namespace vandrel
{
namespace
{
[[noreturn]] void fail(TranscriptFailure kind, const std::string& what)
{
    throw TranscriptError(kind, what);
}

std::string without(std::string s, const std::string& part)
{
    for (std::size_t at; (at = s.find(part)) != std::string::npos;)
        s.erase(at, part.size());
    return s;
}

/// A session cookie of the video site in libcurl's cookie-file form: for the whole
/// domain when it begins with a dot, sent over https only when the site is https.
std::string cookie_line(const TranscriptSettings& s, const std::string& name,
                        const std::string& value)
{
    const bool tail = !s.cookie_domain.empty() && s.cookie_domain[0] == '.';
    const bool secure = s.origin.rfind("https://", 0) == 0;
    return s.cookie_domain + "\t" + (tail ? "TRUE" : "FALSE") + "\t/\t" +
           (secure ? "TRUE" : "FALSE") + "\t0\t" + name + "\t" + value;
}

std::vector<std::string> identity_headers(const ClientIdentity& client)
{
    return {"User-Agent: " + client.user_agent, "X-YouTube-Client-Name: " + client.header_name,
            "X-YouTube-Client-Version: " + client.version};
}
} // namespace

bool another_client_may_pass(TranscriptFailure kind)
{
    return kind == TranscriptFailure::ClientRejected || kind == TranscriptFailure::Blocked ||
           kind == TranscriptFailure::ReloadNeeded || kind == TranscriptFailure::TokenRequired;
}

TranscriptClient::TranscriptClient(TranscriptSettings settings) : settings_(std::move(settings))
{
    // SOCS=CAI says that consent was given, for every host of the site.
    cookies_.lines.push_back(cookie_line(settings_, "SOCS", "CAI"));
}

HttpResponse TranscriptClient::send(HttpRequest request)
{
    request.timeout_ms = settings_.timeout_ms;
    request.max_body_bytes = settings_.max_reply_bytes;
    request.cookies = &cookies_;
    request.cancel = cancel_;
    HttpResponse r;
    try
    {
        r = http_send(request);
    }
    catch (const HttpError& e)
    {
        const auto kind = e.kind() == HttpFailure::TooLarge    ? TranscriptFailure::TooLarge
                          : e.kind() == HttpFailure::OffHost   ? TranscriptFailure::UntrustedTrack
                          : e.kind() == HttpFailure::Cancelled ? TranscriptFailure::Cancelled
                                                               : TranscriptFailure::Network;
        throw TranscriptError(kind, e.what());
    }
    if (r.status == 429)
        fail(TranscriptFailure::Blocked, "the video site answered 429");
    return r;
}

TranscriptClient::Watch TranscriptClient::watch_page(const std::string& video_id)
{
    HttpRequest request;
    request.url = settings_.origin + "/watch?v=" + url_encode(video_id);
    request.headers = {"User-Agent: " + settings_.user_agent, "Accept-Language: en-US"};
    HttpResponse page = send(request);
    if (const auto consent = consent_form_value(page.body))
    {
        cookies_.lines.push_back(cookie_line(settings_, "CONSENT", "YES+" + *consent));
        page = send(request);
        if (consent_form_value(page.body))
            fail(TranscriptFailure::Consent, "the consent page came back");
    }
    if (is_captcha_page(page.body))
        fail(TranscriptFailure::Captcha, "the watch page asks for a captcha");
    if (page.status != 200)
        fail(TranscriptFailure::BadReply, "watch page answered " + std::to_string(page.status));
    return {find_api_key(page.body), find_visitor_data(page.body).value_or(std::string())};
}

HttpResponse TranscriptClient::ask_player(const ClientIdentity& client, const std::string& video_id,
                                          const Watch& watch)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    // Current clients send no key; one the page offers may still go along.
    request.url = settings_.origin + "/youtubei/v1/player?" +
                  (watch.key ? "key=" + url_encode(*watch.key) + "&" : std::string()) +
                  "prettyPrint=false";
    request.headers = identity_headers(client);
    request.headers.push_back("Content-Type: application/json");
    if (!watch.visitor.empty())
        request.headers.push_back("X-Goog-Visitor-Id: " + watch.visitor);
    request.body = player_request_body(video_id, client, watch.visitor);
    return send(request);
}

TranscriptList TranscriptClient::read_player(const ClientIdentity& client,
                                             const HttpResponse& reply, const std::string& video_id)
{
    if (reply.status == 400)
        fail(TranscriptFailure::ClientRejected,
             "the player refused " + client.name + " " + client.version);
    if (reply.status != 200)
        fail(TranscriptFailure::BadReply, "the player answered " + std::to_string(reply.status));
    TranscriptList list = parse_player_reply(reply.body, video_id);
    if (std::all_of(list.tracks.begin(), list.tracks.end(),
                    [](const CaptionTrack& t) { return needs_token(t.base_url); }))
        fail(TranscriptFailure::TokenRequired, "every track needs a token");
    identity_ = client;
    return list;
}

TranscriptList TranscriptClient::list(const std::string& video_id)
{
    const Watch watch = watch_page(video_id);
    for (std::size_t i = 0;; ++i)
    {
        const ClientIdentity& client = settings_.clients.at(i);
        // A 429 or a failed transfer is not the client's fault: no other client is tried.
        const HttpResponse reply = ask_player(client, video_id, watch);
        try
        {
            return read_player(client, reply, video_id);
        }
        catch (const TranscriptError& e)
        {
            if (i + 1 >= settings_.clients.size() || !another_client_may_pass(e.kind()))
                throw;
        }
    }
}

TranscriptList TranscriptClient::list_with(const ClientIdentity& client,
                                           const std::string& video_id)
{
    const Watch watch = watch_page(video_id);
    return read_player(client, ask_player(client, video_id, watch), video_id);
}

Transcript TranscriptClient::fetch(const TranscriptList& listing,
                                   const std::vector<std::string>& codes,
                                   const std::string& translate_to)
{
    const CaptionTrack& track = choose_track(listing, codes);
    if (!translate_to.empty() && !track.translatable)
        fail(TranscriptFailure::NotTranslatable,
             "the video site offers no translation of the " + track.language_code + " track");
    // Only the video site itself is asked for a track, whatever address the reply holds.
    const std::string url = resolve_against(settings_.origin, track.base_url);
    if (url_origin(url).empty() || url_origin(url) != url_origin(settings_.origin))
        fail(TranscriptFailure::UntrustedTrack, "track address outside the video site: " + url);
    if (needs_token(url))
        fail(TranscriptFailure::TokenRequired, "the track needs a token");
    HttpRequest request;
    request.url = without(url, "&fmt=srv3");
    if (!translate_to.empty())
        request.url += "&tlang=" + url_encode(translate_to);
    request.headers = identity_ ? identity_headers(*identity_)
                                : std::vector<std::string>{"User-Agent: " + settings_.user_agent};
    const HttpResponse reply = send(request);
    if (reply.status != 200)
        fail(TranscriptFailure::BadReply, "the track answered " + std::to_string(reply.status));
    if (reply.body.empty())
        fail(TranscriptFailure::EmptyTrack, "the track came back empty");
    return parse_track_xml(reply.body);
}

} // namespace vandrel
