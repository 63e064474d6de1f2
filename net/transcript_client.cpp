#include "net/transcript_client.h"

#include "net/http_client.h"

namespace vandrel
{

struct TranscriptClient::Reply
{
    long status;
    std::string body;
};

namespace
{
HttpResponse send(HttpRequest request, const TranscriptSettings& settings)
{
    request.timeout_ms = settings.timeout_ms;
    request.max_body_bytes = settings.max_reply_bytes;
    request.headers.push_back("User-Agent: " + settings.user_agent);
    request.headers.push_back("Accept-Language: en-US");
    HttpResponse r;
    try
    {
        r = http_send(request);
    }
    catch (const HttpError& e)
    {
        throw TranscriptError(e.kind() == HttpFailure::TooLarge ? TranscriptFailure::TooLarge
                                                                : TranscriptFailure::Network,
                              e.what());
    }
    if (r.status == 429)
        throw TranscriptError(TranscriptFailure::Blocked, "the video site answered 429");
    return r;
}

std::string without(std::string s, const std::string& part)
{
    for (std::size_t at; (at = s.find(part)) != std::string::npos;)
        s.erase(at, part.size());
    return s;
}

bool has_param(const std::string& url, const std::string& pair)
{
    return url.find("?" + pair) != std::string::npos || url.find("&" + pair) != std::string::npos;
}
} // namespace

TranscriptClient::TranscriptClient(TranscriptSettings settings) : settings_(std::move(settings)) {}

TranscriptClient::Reply TranscriptClient::get(const std::string& url,
                                              const std::string& cookie) const
{
    HttpRequest request;
    request.url = url;
    if (!cookie.empty())
        request.headers.push_back("Cookie: " + cookie);
    const HttpResponse r = send(request, settings_);
    return {r.status, r.body};
}

std::string TranscriptClient::watch_page(const std::string& video_id) const
{
    const std::string url = settings_.origin + "/watch?v=" + url_encode(video_id);
    // SOCS=CAI says that consent was given; some regions still answer with the consent form.
    Reply page = get(url, "SOCS=CAI");
    if (const auto consent = consent_form_value(page.body))
    {
        page = get(url, "SOCS=CAI; CONSENT=YES+" + *consent);
        if (consent_form_value(page.body))
            throw TranscriptError(TranscriptFailure::Consent, "the consent page came back");
    }
    if (page.status != 200)
        throw TranscriptError(TranscriptFailure::BadReply,
                              "watch page answered " + std::to_string(page.status));
    return page.body;
}

TranscriptList TranscriptClient::list(const std::string& video_id) const
{
    const std::string page = watch_page(video_id);
    const auto key = find_api_key(page);
    if (!key)
    {
        if (is_captcha_page(page))
            throw TranscriptError(TranscriptFailure::Captcha, "the watch page asks for a captcha");
        throw TranscriptError(TranscriptFailure::BadReply, "the watch page holds no API key");
    }

    HttpRequest player;
    player.method = "POST";
    player.url = settings_.origin + "/youtubei/v1/player?key=" + url_encode(*key);
    player.headers = {"Content-Type: application/json"};
    player.body = player_request_body(video_id, settings_.client_name, settings_.client_version);
    const HttpResponse reply = send(player, settings_);
    if (reply.status == 400)
        throw TranscriptError(TranscriptFailure::ClientRejected,
                              "the player refused client version " + settings_.client_version);
    if (reply.status != 200)
        throw TranscriptError(TranscriptFailure::BadReply,
                              "the player answered " + std::to_string(reply.status));
    return parse_player_reply(reply.body, video_id);
}

Transcript TranscriptClient::fetch(const TranscriptList& listing,
                                   const std::vector<std::string>& codes) const
{
    const CaptionTrack& track = choose_track(listing, codes);
    // Only the video site itself is asked for a track, whatever address the reply holds.
    if (track.base_url.rfind(settings_.origin + "/", 0) != 0)
        throw TranscriptError(TranscriptFailure::UntrustedTrack,
                              "track address outside the video site: " + track.base_url);
    if (has_param(track.base_url, "exp=xpe"))
        throw TranscriptError(TranscriptFailure::TokenRequired, "the track needs a token");
    const Reply reply = get(without(track.base_url, "&fmt=srv3"), "");
    if (reply.status != 200)
        throw TranscriptError(TranscriptFailure::BadReply,
                              "the track answered " + std::to_string(reply.status));
    if (reply.body.empty())
        throw TranscriptError(TranscriptFailure::EmptyTrack, "the track came back empty");
    return parse_track_xml(reply.body);
}

} // namespace vandrel
