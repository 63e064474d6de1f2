#pragma once
/// Reading the video site's replies: the watch page, the player reply, the track XML. No
/// network here.

#include "common/failure.h"
#include "common/texts.h"
#include "formats/transcript.h"
#include "services/service_settings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class TranscriptFailure
{
    Network,          ///< no connection, a time-out, a reply cut short
    ProxyRefused,     ///< the proxy of the settings refused its user name or password
    ProxyUnreachable, ///< the proxy of the settings cannot be reached
    Cancelled,        ///< the user cancelled the fetch
    TooLarge,         ///< a reply over the size cap
    Blocked,          ///< 429, a reply for another video
    BotCheck,         ///< the "Sign in to confirm you're not a bot" refusal
    RateLimited,      ///< "This content isn't available, try again later"
    Captcha,          ///< a captcha page or the player's captcha screen
    Consent,          ///< the consent page came back after consenting
    ClientRejected,   ///< the player refused our client (HTTP 400)
    ReloadNeeded,     ///< "The page needs to be reloaded": a gate on this client
    Private,          ///< a private video
    AgeRestricted,    ///< the site asks a sign-in for the viewer's age
    MembersOnly,      ///< for the channel's members only
    PremiumOnly,      ///< for Premium members only
    RegionBlocked,    ///< not available in this country
    Unavailable,      ///< removed, or unavailable for no other reason
    ClientRefused,    ///< unplayable or sign-in for a reason not known to be final
    CookiesExpired,   ///< the cookies file's session is over (logged out, rotated)
    NoTranscripts,    ///< the video has no caption tracks
    NoMatchingTrack,  ///< none of the wanted languages is available
    NotTranslatable,  ///< the track allows no translation by the video site
    TokenRequired,    ///< the track needs a token the program cannot make
    UntrustedTrack,   ///< a track address outside the video site
    EmptyTrack,       ///< a 200 reply with an empty body
    BadReply,         ///< a reply without the expected shape
    ListNotFound,     ///< a channel, handle or playlist that does not exist
    PrivateList,      ///< a private playlist
    ListUnreadable    ///< a list the site will not show (a removed channel, a bad id…)
};

using TranscriptError = Failure<TranscriptFailure>;

/// Throws a TranscriptError of kind.
[[noreturn]] inline void fail(TranscriptFailure kind, const std::string& what)
{
    throw TranscriptError(kind, what);
}

/// The kind's name in messages: "no-matching-track".
constexpr const char* failure_name(TranscriptFailure k)
{
    switch (k)
    {
    case TranscriptFailure::Network:
        return "network";
    case TranscriptFailure::Cancelled:
        return "cancelled";
    case TranscriptFailure::TooLarge:
        return "too-large";
    case TranscriptFailure::Blocked:
        return "blocked";
    case TranscriptFailure::BotCheck:
        return "bot-check";
    case TranscriptFailure::RateLimited:
        return "rate-limited";
    case TranscriptFailure::Captcha:
        return "captcha";
    case TranscriptFailure::Consent:
        return "consent";
    case TranscriptFailure::ClientRejected:
        return "client-rejected";
    case TranscriptFailure::ReloadNeeded:
        return "reload-needed";
    case TranscriptFailure::ProxyRefused:
        return "proxy-refused";
    case TranscriptFailure::ProxyUnreachable:
        return "proxy-unreachable";
    case TranscriptFailure::Private:
        return "private";
    case TranscriptFailure::AgeRestricted:
        return "age-restricted";
    case TranscriptFailure::MembersOnly:
        return "members-only";
    case TranscriptFailure::PremiumOnly:
        return "premium-only";
    case TranscriptFailure::RegionBlocked:
        return "region-blocked";
    case TranscriptFailure::Unavailable:
        return "unavailable";
    case TranscriptFailure::CookiesExpired:
        return "cookies-expired";
    case TranscriptFailure::ClientRefused:
        return "client-refused";
    case TranscriptFailure::NoTranscripts:
        return "no-transcripts";
    case TranscriptFailure::NoMatchingTrack:
        return "no-matching-track";
    case TranscriptFailure::NotTranslatable:
        return "not-translatable";
    case TranscriptFailure::TokenRequired:
        return "token-required";
    case TranscriptFailure::UntrustedTrack:
        return "untrusted-track";
    case TranscriptFailure::EmptyTrack:
        return "empty-track";
    case TranscriptFailure::BadReply:
        return "bad-reply";
    case TranscriptFailure::ListNotFound:
        return "not-found";
    case TranscriptFailure::PrivateList:
        return "private-playlist";
    case TranscriptFailure::ListUnreadable:
        return "list-unreadable";
    }
    return "failure";
}

/// Blocks, rate limits and captchas are the site refusing this address: the user must wait.
constexpr FailureClass failure_class(TranscriptFailure k)
{
    switch (k)
    {
    case TranscriptFailure::Network:
    case TranscriptFailure::ProxyRefused:
    case TranscriptFailure::ProxyUnreachable:
        return FailureClass::Offline;
    case TranscriptFailure::Blocked:
    case TranscriptFailure::BotCheck:
    case TranscriptFailure::RateLimited:
    case TranscriptFailure::Captcha:
        return FailureClass::Blocked;
    case TranscriptFailure::ListNotFound:
        return FailureClass::BadInput;
    default:
        return FailureClass::Other;
    }
}

/// The program's own text for the failure, as the window's notice and the command line say
/// it: a refusal by its name, a block as the site's refusal, any other as no subtitles.
constexpr const char* failure_text(TranscriptFailure k)
{
    switch (k)
    {
    case TranscriptFailure::Private:
        return texts::kPrivateVideo;
    case TranscriptFailure::AgeRestricted:
        return texts::kAgeRestricted;
    case TranscriptFailure::MembersOnly:
        return texts::kMembersOnly;
    case TranscriptFailure::PremiumOnly:
        return texts::kPremiumOnly;
    case TranscriptFailure::RegionBlocked:
        return texts::kRegionBlocked;
    case TranscriptFailure::Unavailable:
        return texts::kUnavailable;
    case TranscriptFailure::CookiesExpired:
        return texts::kCookiesExpired;
    case TranscriptFailure::ProxyRefused:
        return texts::kProxyRefused;
    case TranscriptFailure::ProxyUnreachable:
        return texts::kProxyUnreachable;
    case TranscriptFailure::Network:
        return texts::kOfflineVideo;
    case TranscriptFailure::ListNotFound:
        return texts::kListNotFound;
    case TranscriptFailure::PrivateList:
        return texts::kPrivateList;
    case TranscriptFailure::ListUnreadable:
        return texts::kListUnreadable;
    default:
        return failure_class(k) == FailureClass::Blocked ? texts::kSiteRefuses
                                                         : texts::kNoSubtitles;
    }
}

/// The service check's word for a kind that says more than its class; null for the others.
constexpr const char* check_word(TranscriptFailure k)
{
    switch (k)
    {
    case TranscriptFailure::RateLimited:
        return "rate-limited";
    case TranscriptFailure::ProxyRefused:
        return "proxy refused";
    case TranscriptFailure::ProxyUnreachable:
        return "proxy unreachable";
    case TranscriptFailure::ReloadNeeded:
        return "blocked";
    case TranscriptFailure::ClientRejected:
        return "refused version";
    case TranscriptFailure::ClientRefused:
        return "refused video";
    case TranscriptFailure::TokenRequired:
    case TranscriptFailure::EmptyTrack:
        return "token needed";
    default:
        return nullptr;
    }
}

struct CaptionTrack
{
    std::string language_code;
    std::string name;
    std::string base_url;
    bool generated = false; ///< made by speech recognition
    bool translatable = false;
};

/// The transcripts that one video offers.
struct TranscriptList
{
    std::vector<CaptionTrack> tracks;
    /// The track the listing names as the default of the video's audio, when it names one.
    std::optional<std::size_t> default_track;
    /// The visitor identity the reply carried in its responseContext, if any.
    std::string visitor_data;
};

/// The key of "INNERTUBE_API_KEY": "..." in a watch page.
std::optional<std::string> find_api_key(std::string_view html);
/// The visitor identity, "VISITOR_DATA":"...", of a watch page's configuration.
std::optional<std::string> find_visitor_data(std::string_view html);
bool is_captcha_page(std::string_view html);
/// The value of the consent form's hidden input "v", when the page is the consent page: a
/// form posting to https://consent.youtube.com/ (/s or /save).
std::optional<std::string> consent_form_value(std::string_view html);

/// Whether a visitor identity can be passed on as it is, in a header and a JSON string:
/// real ones are base64url with % escapes, 500 to 600 characters, and up to a few KiB.
bool plausible_visitor(std::string_view value);

/// What a signed-in watch page's ytcfg configuration says of the session.
struct PageConfig
{
    bool logged_in = false;
    std::string visitor_data;
    std::string user_session_id;
    std::string delegated_session_id;        ///< a brand channel's
    std::string session_index;               ///< the account's place in the browser's list
    std::optional<long> signature_timestamp; ///< STS
};

/// The merged objects of every ytcfg.set({...}); call of a watch page.
PageConfig read_page_config(std::string_view html);

/// The cookies of a jar (libcurl's or a Netscape file's lines) whose domain covers host, by
/// name.
std::map<std::string, std::string> cookies_for_host(const std::vector<std::string>& lines,
                                                    const std::string& host);

/// A jar signed in to the site: LOGIN_INFO and one of the SAPISID cookies.
bool is_signed_in(const std::map<std::string, std::string>& cookies);

/// The Authorization header of a signed-in request at Unix time ts from origin: one
/// SAPISIDHASH part per SAPISID cookie there is; empty when the jar has none.
std::string sapisid_authorization(const std::map<std::string, std::string>& cookies, long ts,
                                  const std::string& origin,
                                  const std::string& user_session_id = {});

/// The JSON body of the signed-in TV player request: no visitor data in it (the header
/// carries it), the page's signature timestamp in its playback context.
std::string tv_player_request_body(const std::string& video_id, const ClientIdentity& client,
                                   std::optional<long> signature_timestamp);

/// The JSON body of the player request: the identity's context, with the visitor identity
/// when there is one, and the playback nonce cpn.
std::string player_request_body(const std::string& video_id, const ClientIdentity& client,
                                const std::string& visitor_data, const std::string& cpn);

/// A fresh playback nonce: 16 random characters of [A-Za-z0-9_-].
std::string new_cpn();

/// The JSON body that asks the site for a visitor identity as client.
std::string visitor_id_request_body(const ClientIdentity& client);

/// responseContext.visitorData of any innertube reply, when it holds a plausible one.
std::optional<std::string> reply_visitor_data(std::string_view json);

/// The visitor data of the site's small sw.js_data reply: ")]}'" and white space, then a
/// positional JSON array whose [0][2][0][0][13] is a string starting "Cg"; else the first
/// quoted "Cg…" of 20 characters or more. Nothing else of the reply is kept: it holds the
/// caller's address.
std::optional<std::string> sw_js_visitor_data(std::string_view reply);

/// The listing of a player reply; throws TranscriptError when the video cannot be played,
/// the reply is for another video, or it has no caption tracks.
TranscriptList parse_player_reply(std::string_view json, const std::string& video_id);

/// Whether a track's address carries an experiment that needs a token we cannot make.
bool needs_token(const std::string& base_url);

/// Per wanted code in order: the manual track of that code, else the generated one; never a
/// generated track made for a dub (variant=timing-optimized) while another generated track
/// of that language exists.
const CaptionTrack& choose_track(const TranscriptList& list, const std::vector<std::string>& codes,
                                 bool manual_only = false);

/// The wanted codes when the user names none: the video's own language first (the listing's
/// default track, else the language of its speech recognition), then every listed one.
std::vector<std::string> default_codes(const TranscriptList& list);

/// The languages the listing offers, once each, in listing order ("en, de").
std::string offered_languages(const TranscriptList& list);

/// Snippets of a <transcript><text start dur>...</text></transcript> document, or of the
/// srv3 form <timedtext><body><p t d>...</p>: text decoded from XML then from HTML, markup
/// tags removed, empty cues dropped.
Transcript parse_track_xml(std::string_view xml);

/// Removes <...> markup tags, in one pass.
std::string strip_tags(std::string_view text);

} // namespace vandrel
