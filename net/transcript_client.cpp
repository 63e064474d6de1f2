/*
 * Fetches a video's caption track list and one track's text from the video site, as a guest or
 * with the user's account cookies. list tries the signed-in path first when the cookies look
 * signed in, then falls back to guest identities. The guest path picks a cookie jar, gets visitor
 * data from a kept value, sw.js_data or visitor_id, and asks the player endpoint with each client
 * identity in turn. read_player turns a player reply into a TranscriptList and records the
 * identity that worked, which fetch then uses to download and optionally translate a track.
 * VisitorMemory shares visitor data per origin for 24 hours.
 */
#include "net/transcript_client.h"

#include <algorithm>

namespace vandrel
{
namespace
{

// Removes every occurrence of part, searching again from the start after each erase; e.g.
// without("a&fmt=srv3&b", "&fmt=srv3") gives "a&b".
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
    // Field order: domain, subdomain flag, path /, secure flag, expiry 0, name, value, separated
    // by tabs.
    return s.cookie_domain + "\t" + (tail ? "TRUE" : "FALSE") + "\t/\t" +
           (secure ? "TRUE" : "FALSE") + "\t0\t" + name + "\t" + value;
}

// These three headers present a request as the given client identity; the player and visitor_id
// requests use them, and fetch does too once an identity has worked.
std::vector<std::string> identity_headers(const ClientIdentity& client)
{
    return {"User-Agent: " + client.user_agent, "X-YouTube-Client-Name: " + client.header_name,
            "X-YouTube-Client-Version: " + client.version};
}
} // namespace

// Failures tied to the client identity or its visitor data, after which list_as_guest moves on to
// the next identity; any other kind, such as Network, ends the attempt.
bool another_client_may_pass(TranscriptFailure kind)
{
    return kind == TranscriptFailure::ClientRejected || kind == TranscriptFailure::Blocked ||
           kind == TranscriptFailure::BotCheck || kind == TranscriptFailure::ReloadNeeded ||
           kind == TranscriptFailure::TokenRequired || kind == TranscriptFailure::ClientRefused;
}

// A guest may also succeed where the account's cookies expired, so CookiesExpired lets list fall
// back to a guest without moving the guest to another identity.
bool guest_may_pass(TranscriptFailure kind)
{
    return another_client_may_pass(kind) || kind == TranscriptFailure::CookiesExpired;
}

// A single memory for the process, created on first use; a function-local static is initialized
// once even when callers race.
VisitorMemory& VisitorMemory::shared()
{
    static VisitorMemory memory;
    return memory;
}

// A value older than 24 hours counts as missing, though it stays in the map until keep replaces
// it.
std::optional<std::string> VisitorMemory::get(const std::string& origin) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = kept_.find(origin);
    if (it == kept_.end() ||
        std::chrono::steady_clock::now() - it->second.second > std::chrono::hours(24))
        return std::nullopt;
    return it->second.first;
}

void VisitorMemory::keep(const std::string& origin, const std::string& visitor)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // operator[] makes an empty slot for a new origin, which then differs from any non-empty
    // visitor and gets the current time.
    auto& slot = kept_[origin];
    // The same identity handed back again keeps the age it has.
    if (slot.first != visitor)
        slot = {visitor, std::chrono::steady_clock::now()};
}

TranscriptClient::TranscriptClient(TranscriptSettings settings, VisitorMemory& visitors)
    : settings_(std::move(settings)), visitors_(visitors)
{
    // SOCS=CAI says that consent was given, for every host of the site. A signed-in jar
    // gets nothing added: the guest identities never see the account's cookies.
    guest_jar_.lines.push_back(cookie_line(settings_, "SOCS", "CAI"));
    // The consent jar starts as a copy of the guest jar's single SOCS line.
    consent_jar_.lines = guest_jar_.lines;
    // The account jar holds only the user's cookie lines, with no consent cookie added.
    account_jar_.lines = settings_.cookie_lines;
}

// Every request of this class goes through here, so the time-out, reply limit, current jar and
// cancel flag are set in one place, and a 429 throws Blocked for every caller; other statuses are
// left to the caller.
HttpResponse TranscriptClient::send(HttpRequest request)
{
    request.timeout_ms = settings_.timeout_ms;
    request.max_body_bytes = settings_.max_reply_bytes;
    // Before each send the consent jar is cut back to the SOCS line, so any lines added to it
    // since do not go out; the guest jar is not trimmed.
    if (cookies_ == &consent_jar_)
        consent_jar_.lines = {guest_jar_.lines.front()};
    request.cookies = cookies_;
    request.cancel = cancel_;
    const HttpResponse r =
        send_as(request, TransportKinds<TranscriptFailure>{
                             TranscriptFailure::Network, TranscriptFailure::TooLarge,
                             TranscriptFailure::UntrustedTrack, TranscriptFailure::Cancelled,
                             TranscriptFailure::ProxyRefused, TranscriptFailure::ProxyUnreachable});
    if (r.status == 429)
        fail(TranscriptFailure::Blocked, "the video site answered 429");
    return r;
}

// Loads the watch page with the current jar. A consent form is answered once by adding a CONSENT
// cookie built from the form's value and asking again, and a second consent form throws Consent.
void TranscriptClient::watch_page(const std::string& video_id)
{
    HttpRequest request;
    request.url = settings_.origin + "/watch?v=" + url_encode(video_id);
    request.headers = {"User-Agent: " + settings_.user_agent, "Accept-Language: en-US"};
    HttpResponse page = send(request);
    if (const auto consent = consent_form_value(page.body))
    {
        cookies_->lines.push_back(cookie_line(settings_, "CONSENT", "YES+" + *consent));
        page = send(request);
        if (consent_form_value(page.body))
            fail(TranscriptFailure::Consent, "the consent page came back");
    }
    if (is_captcha_page(page.body))
        fail(TranscriptFailure::Captcha, "the watch page asks for a captcha");
    if (page.status != 200)
        fail(TranscriptFailure::BadReply, "watch page answered " + std::to_string(page.status));
    // The page's API key and visitor data replace what was there; with no visitor data in the
    // page, visitor_ stays empty and find_visitor looks elsewhere.
    key_ = find_api_key(page.body);
    visitor_.clear();
    visitor_source_ = VisitorSource::None;
    if (const auto visitor = find_visitor_data(page.body))
    {
        visitor_ = *visitor;
        visitor_source_ = VisitorSource::WatchPage;
        visitors_.keep(settings_.origin, visitor_);
    }
}

// Posts the client's own visitor_id request; a good reply's visitor data is used from then on and
// kept for the origin.
void TranscriptClient::ask_visitor_id(const ClientIdentity& client)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.origin + "/youtubei/v1/visitor_id?prettyPrint=false";
    request.headers = identity_headers(client);
    request.headers.push_back("Content-Type: application/json");
    request.body = visitor_id_request_body(client);
    const HttpResponse reply = send(request);
    const auto visitor = reply.status == 200 ? reply_visitor_data(reply.body) : std::nullopt;
    if (!visitor)
        return; // the player then says what it thinks of a request without one
    visitor_ = *visitor;
    visitor_source_ = VisitorSource::VisitorId;
    visitors_.keep(settings_.origin, visitor_);
}

// Any 2xx status counts, and true tells find_visitor to stop looking.
bool TranscriptClient::ask_sw_js_data()
{
    HttpRequest request;
    request.url = settings_.origin + "/sw.js_data";
    request.headers = {"User-Agent: " + settings_.user_agent, "Accept: */*",
                       "Accept-Language: en-US"};
    // The reply also holds the caller's address: only the visitor data is kept.
    const HttpResponse reply = send(request);
    const auto visitor = reply.status / 100 == 2 ? sw_js_visitor_data(reply.body) : std::nullopt;
    if (!visitor)
        return false;
    visitor_ = *visitor;
    visitor_source_ = VisitorSource::SwJsData;
    visitors_.keep(settings_.origin, visitor_);
    return true;
}

// Sources in order: visitor data already held from the watch page, one kept for the origin within
// 24 hours, sw.js_data when the consent jar is in use, and visitor_id last.
void TranscriptClient::find_visitor(const ClientIdentity& client)
{
    if (!visitor_.empty())
        return;
    if (const auto kept = visitors_.get(settings_.origin))
    {
        visitor_ = *kept;
        visitor_source_ = VisitorSource::Kept;
        return;
    }
    if (cookies_ == &consent_jar_ && ask_sw_js_data())
        return;
    ask_visitor_id(client);
}

// Resets the per-video state, then picks the jar: WatchPage::Always takes the guest jar plus a
// watch-page load, which may supply a key and visitor data; otherwise the consent jar is used with
// no page load. It must run before ask_player, which reads key_ and visitor_.
void TranscriptClient::begin_as_guest(const std::string& video_id, const ClientIdentity& client)
{
    video_id_ = video_id;
    visitor_.clear();
    visitor_source_ = VisitorSource::None;
    key_.reset();
    if (settings_.watch_page == WatchPage::Always)
    {
        cookies_ = &guest_jar_;
        watch_page(video_id);
    }
    else
        cookies_ = &consent_jar_;
    find_visitor(client);
}

HttpResponse TranscriptClient::ask_player(const ClientIdentity& client, const std::string& video_id)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    // Current clients send no key; one the page offers may still go along.
    request.url = settings_.origin + "/youtubei/v1/player?" +
                  (key_ ? "key=" + url_encode(*key_) + "&" : std::string()) + "prettyPrint=false";
    request.headers = identity_headers(client);
    request.headers.push_back("Content-Type: application/json");
    if (!visitor_.empty())
        request.headers.push_back("X-Goog-Visitor-Id: " + visitor_);
    // A new cpn is made for each player request, so retries with another identity do not repeat
    // it.
    request.body = player_request_body(video_id, client, visitor_, new_cpn());
    return send(request);
}

TranscriptList TranscriptClient::read_player(const ClientIdentity& client,
                                             const HttpResponse& reply, const std::string& video_id)
{
    // 400 means the identity was refused, 403 a block, and any other non-200 status a bad reply;
    // the first two let list_as_guest try the next identity.
    if (reply.status == 400)
        fail(TranscriptFailure::ClientRejected,
             "the player refused " + client.name + " " + client.version);
    if (reply.status == 403)
        fail(TranscriptFailure::Blocked, "the player answered " + client.name + " with 403");
    if (reply.status != 200)
        fail(TranscriptFailure::BadReply, "the player answered " + std::to_string(reply.status));
    TranscriptList list = parse_player_reply(reply.body, video_id);
    // A guest keeps a guest's visitor data only.
    if (!list.visitor_data.empty() && cookies_ != &account_jar_)
        visitors_.keep(settings_.origin, list.visitor_data);
    // std::all_of is true for an empty track list as well, so a reply with no tracks also throws
    // TokenRequired here.
    if (std::all_of(list.tracks.begin(), list.tracks.end(),
                    [](const CaptionTrack& t) { return needs_token(t.base_url); }))
        fail(TranscriptFailure::TokenRequired,
             cookies_ == &account_jar_
                 ? "YouTube asks this account's subtitles for a token that Vandrel cannot make"
                 : "every track needs a token");
    // Only a reply that passed every check sets the identity whose headers fetch sends.
    identity_ = client;
    return list;
}

TranscriptList TranscriptClient::list(const std::string& video_id)
{
    account_failure_.reset();
    // Signed-in is judged before any request, from the configured cookie lines that apply to the
    // origin's host.
    const bool signed_in =
        is_signed_in(cookies_for_host(settings_.cookie_lines, url_host(settings_.origin)));
    // Once visitors_ records a refusal, every client sharing that memory skips the account path.
    if (signed_in && !visitors_.account_refused())
    {
        try
        {
            return list_signed_in(video_id);
        }
        catch (const TranscriptError& e)
        {
            if (!guest_may_pass(e.kind()))
                throw;
            // Said once; the run goes on as a guest and never signs in again.
            visitors_.refuse_account();
            account_failure_ = e;
        }
    }
    try
    {
        return list_as_guest(video_id);
    }
    catch (const TranscriptError& e)
    {
        if (!account_failure_)
            throw;
        // The guest error keeps its kind and gains the account's earlier failure, e.g. "every
        // track needs a token; signed in: <kind name>: the watch page says the account is signed
        // out".
        throw TranscriptError(e.kind(), std::string(e.what()) + "; signed in: " +
                                            failure_name(account_failure_->kind()) + ": " +
                                            account_failure_->what());
    }
}

// Loads the watch page with the account jar to read its config and confirm the account is still
// signed in, then posts the player request as the signed-in client with the session headers that
// the config names.
TranscriptList TranscriptClient::list_signed_in(const std::string& video_id)
{
    cookies_ = &account_jar_;
    HttpRequest page;
    page.url =
        settings_.origin + "/watch?v=" + url_encode(video_id) + "&bpctr=9999999999&has_verified=1";
    page.headers = {"User-Agent: " + settings_.user_agent, "Accept-Language: en-US"};
    const HttpResponse reply = send(page);
    if (is_captcha_page(reply.body))
        fail(TranscriptFailure::Captcha, "the watch page asks for a captcha");
    if (reply.status != 200)
        fail(TranscriptFailure::BadReply, "watch page answered " + std::to_string(reply.status));
    const PageConfig config = read_page_config(reply.body);
    const std::string host = url_host(settings_.origin);
    const std::map<std::string, std::string> jar = cookies_for_host(account_jar_.lines, host);
    if (!config.logged_in)
        fail(TranscriptFailure::CookiesExpired, "the watch page says the account is signed out");
    if (!jar.count("LOGIN_INFO"))
        fail(TranscriptFailure::CookiesExpired, "the site took the sign-in cookie back");

    const ClientIdentity& client = settings_.signed_in_client;
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.origin + "/youtubei/v1/player?prettyPrint=false";
    request.headers = identity_headers(client);
    request.headers.push_back("Content-Type: application/json");
    request.headers.push_back("Origin: " + settings_.origin);
    // now is Unix time in seconds, which sapisid_authorization uses with the origin and session
    // id; an empty result sends neither Authorization nor X-Origin.
    const long now = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
    const std::string authorization =
        sapisid_authorization(jar, now, settings_.origin, config.user_session_id);
    if (!authorization.empty())
    {
        request.headers.push_back("Authorization: " + authorization);
        request.headers.push_back("X-Origin: " + settings_.origin);
    }
    // X-Goog-AuthUser falls back to 0 when only a delegated session id is present.
    if (!config.session_index.empty() || !config.delegated_session_id.empty())
        request.headers.push_back("X-Goog-AuthUser: " +
                                  (config.session_index.empty() ? "0" : config.session_index));
    if (!config.delegated_session_id.empty())
        request.headers.push_back("X-Goog-PageId: " + config.delegated_session_id);
    if (!config.visitor_data.empty())
        request.headers.push_back("X-Goog-Visitor-Id: " + config.visitor_data);
    request.body = tv_player_request_body(video_id, client, config.signature_timestamp);
    // The source records where the visitor data came from, or None when the page offered none.
    visitor_source_ = config.visitor_data.empty() ? VisitorSource::None : VisitorSource::WatchPage;
    return read_player(client, send(request), video_id);
}

TranscriptList TranscriptClient::list_as_guest(const std::string& video_id)
{
    // Visitor data is gathered as clients[0], and every identity after it reuses that visitor data
    // unless a bot check refreshes it.
    begin_as_guest(video_id, settings_.clients.at(0));
    bool refreshed = false;
    for (std::size_t i = 0;; ++i)
    {
        const ClientIdentity& client = settings_.clients.at(i);
        // A 429 or a failed transfer is not the client's fault: no other client is tried.
        const HttpResponse reply = ask_player(client, video_id);
        try
        {
            return read_player(client, reply, video_id);
        }
        catch (const TranscriptError& e)
        {
            // The last identity's error, or one another identity cannot get past, is thrown as it
            // is.
            const bool last = i + 1 >= settings_.clients.size();
            if (last || !another_client_may_pass(e.kind()))
                throw;
            if (e.kind() == TranscriptFailure::BotCheck)
            {
                // The check may cover the whole address: fresh visitor data once, one more
                // identity, and no more.
                if (refreshed)
                    throw;
                refreshed = true;
                visitor_.clear();
                // The fresh visitor_id request is made as the next identity, which the next
                // iteration then sends to the player.
                ask_visitor_id(settings_.clients.at(i + 1));
            }
        }
    }
}

// Asks exactly one identity with no fallback, so each identity can be checked on its own.
TranscriptList TranscriptClient::list_with(const ClientIdentity& client,
                                           const std::string& video_id)
{
    begin_as_guest(video_id, client);
    return read_player(client, ask_player(client, video_id), video_id);
}

Transcript TranscriptClient::fetch(const TranscriptList& listing,
                                   const std::vector<std::string>& codes,
                                   const std::string& translate_to)
{
    // choose_track picks one track of the listing from the wanted codes, and the overload below
    // fetches it.
    return fetch(choose_track(listing, codes), translate_to);
}

Transcript TranscriptClient::fetch(const CaptionTrack& track, const std::string& translate_to)
{
    // A track already in the wanted language is fetched as it is: the site is never asked
    // to translate a track into its own language.
    const bool translate = !translate_to.empty() && translate_to != track.language_code;
    if (translate && !track.translatable)
        fail(TranscriptFailure::NotTranslatable,
             "the video site offers no translation of the " + track.language_code + " track");
    // The site translates a track only for a caller that has its cookies: the watch page,
    // for this one request.
    if (translate && cookies_ == &consent_jar_)
    {
        cookies_ = &guest_jar_;
        watch_page(video_id_);
    }
    // Only the video site itself is asked for a track, whatever address the reply holds.
    const std::string url = resolve_against(settings_.origin, track.base_url);
    // An empty origin from a malformed URL is refused as well, while a relative base_url resolves
    // onto settings_.origin and passes.
    if (url_origin(url).empty() || url_origin(url) != url_origin(settings_.origin))
        fail(TranscriptFailure::UntrustedTrack, "track address outside the video site: " + url);
    // needs_token is asked again for the chosen track, because read_player refused a list only
    // when every track needed one.
    if (needs_token(url))
        fail(TranscriptFailure::TokenRequired, "the track needs a token");
    HttpRequest request;
    // The format parameter is stripped, and tlang is appended after it with the target code
    // URL-encoded; e.g. translate_to fr adds &tlang=fr.
    request.url = without(url, "&fmt=srv3");
    if (translate)
        request.url += "&tlang=" + url_encode(translate_to);
    // The headers of the identity that read_player accepted, or just the browser user agent when
    // no player reply has been accepted yet.
    request.headers = identity_ ? identity_headers(*identity_)
                                : std::vector<std::string>{"User-Agent: " + settings_.user_agent};
    HttpResponse reply;
    try
    {
        reply = send(request); // with the watch page's cookies, which tlang needs
    }
    catch (const TranscriptError& e)
    {
        // Only a translated request has its 429 reworded to name the target language; the kind
        // stays Blocked.
        if (translate && e.kind() == TranscriptFailure::Blocked)
            fail(TranscriptFailure::Blocked,
                 "the video site refused to translate the track into " + translate_to + " (429)");
        throw;
    }
    if (reply.status != 200)
        fail(TranscriptFailure::BadReply, "the track answered " + std::to_string(reply.status));
    // An empty body throws EmptyTrack, which the service check reports as token needed.
    if (reply.body.empty())
        fail(TranscriptFailure::EmptyTrack, "the track came back empty");
    return parse_track_xml(reply.body);
}

} // namespace vandrel
