#pragma once
/// Reading the video site's replies: the watch page, the player reply, the track XML; and
/// rendering a transcript as JSON. No network here.

#include "net/failure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel
{

enum class TranscriptFailure
{
    Network,         ///< no connection, a time-out, a reply cut short
    TooLarge,        ///< a reply over the size cap
    Blocked,         ///< 429, or the "confirm you're not a bot" sign-in
    Captcha,         ///< the watch page is a captcha page
    Consent,         ///< the consent page came back after consenting
    ClientRejected,  ///< the player refused our client (HTTP 400)
    Unplayable,      ///< unavailable, age-restricted, region-locked, ...
    NoTranscripts,   ///< the video has no caption tracks
    NoMatchingTrack, ///< none of the wanted languages is available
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
    std::string video_id;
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
bool is_captcha_page(std::string_view html);
/// The value of the consent form's hidden input "v", when the page is the consent page.
std::optional<std::string> consent_form_value(std::string_view html);

/// The JSON body of the player request.
std::string player_request_body(const std::string& video_id, const std::string& client_name,
                                const std::string& client_version);

/// The listing of a player reply; throws TranscriptError when the video cannot be played or
/// has no caption tracks.
TranscriptList parse_player_reply(std::string_view json, const std::string& video_id);

/// Per wanted code in order: the manual track of that code, else the generated one.
const CaptionTrack& choose_track(const TranscriptList& list, const std::vector<std::string>& codes);

/// Snippets of a <transcript><text start dur>...</text></transcript> document: text decoded
/// from XML then from HTML, markup tags removed, empty cues dropped.
Transcript parse_track_xml(std::string_view xml);

/// Removes <...> markup tags.
std::string strip_tags(std::string_view text);

/// [{"text": ..., "start": ..., "duration": ...}, ...] with the given indentation; non-ASCII
/// characters written as themselves.
std::string transcript_to_json(const Transcript& transcript, int indent);

} // namespace vandrel
