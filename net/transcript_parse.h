#pragma once
/// Reading the video site's replies: the watch page, the player reply, the track XML. No
/// network here.

#include "common/failure.h"
#include "net/service_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class TranscriptFailure
{
    Network,         ///< no connection, a time-out, a reply cut short
    Cancelled,       ///< the user cancelled the fetch
    TooLarge,        ///< a reply over the size cap
    Blocked,         ///< 429, the "confirm you're not a bot" sign-in, a reply for another video
    RateLimited,     ///< "This content isn't available, try again later"
    Captcha,         ///< a captcha page or the player's captcha screen
    Consent,         ///< the consent page came back after consenting
    ClientRejected,  ///< the player refused our client (HTTP 400)
    ReloadNeeded,    ///< "The page needs to be reloaded": a gate on this client
    Unplayable,      ///< unavailable, age-restricted, region-locked, ...
    NoTranscripts,   ///< the video has no caption tracks
    NoMatchingTrack, ///< none of the wanted languages is available
    NotTranslatable, ///< the track allows no translation by the video site
    TokenRequired,   ///< the track needs a token the program cannot make
    UntrustedTrack,  ///< a track address outside the video site
    EmptyTrack,      ///< a 200 reply with an empty body
    BadReply         ///< a reply without the expected shape
};

using TranscriptError = Failure<TranscriptFailure>;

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
};

struct Snippet
{
    std::string text;
    double start = 0;
    double duration = 0;
};

using Transcript = std::vector<Snippet>;

/// The key of "INNERTUBE_API_KEY": "..." in a watch page.
std::optional<std::string> find_api_key(std::string_view html);
/// The visitor identity, "VISITOR_DATA":"...", of a watch page's configuration.
std::optional<std::string> find_visitor_data(std::string_view html);
bool is_captcha_page(std::string_view html);
/// The value of the consent form's hidden input "v", when the page is the consent page.
std::optional<std::string> consent_form_value(std::string_view html);

/// The JSON body of the player request: the identity's context, with the visitor identity
/// when there is one.
std::string player_request_body(const std::string& video_id, const ClientIdentity& client,
                                const std::string& visitor_data);

/// The listing of a player reply; throws TranscriptError when the video cannot be played,
/// the reply is for another video, or it has no caption tracks.
TranscriptList parse_player_reply(std::string_view json, const std::string& video_id);

/// Whether a track's address carries an experiment that needs a token we cannot make.
bool needs_token(const std::string& base_url);

/// Per wanted code in order: the manual track of that code, else the generated one.
const CaptionTrack& choose_track(const TranscriptList& list, const std::vector<std::string>& codes);

/// Snippets of a <transcript><text start dur>...</text></transcript> document, or of the
/// srv3 form <timedtext><body><p t d>...</p>: text decoded from XML then from HTML, markup
/// tags removed, empty cues dropped.
Transcript parse_track_xml(std::string_view xml);

/// Removes <...> markup tags, in one pass.
std::string strip_tags(std::string_view text);

} // namespace vandrel
