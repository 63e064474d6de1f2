#pragma once
/// Client of the video site's transcripts: list a video's caption tracks, fetch one. One
/// client serves one fetch: its watch page, player and track requests share one cookie store
/// and one app identity.

#include "net/http_client.h"
#include "services/service_settings.h"
#include "services/transcript_parse.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace vandrel
{

/// The video site's visitor identity, kept for the run up to a day: the site rejects made-up
/// ones and hands out a new one to whoever asks, so one serves every fetch.
class VisitorMemory
{
public:
    static VisitorMemory& shared();
    /// The identity kept for origin, when it is younger than a day.
    std::optional<std::string> get(const std::string& origin) const;
    void keep(const std::string& origin, const std::string& visitor);

    /// Whether the signed-in route has failed in this run: it is never tried again.
    bool account_refused() const { return account_refused_.load(); }
    void refuse_account() { account_refused_.store(true); }

private:
    std::atomic<bool> account_refused_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::chrono::steady_clock::time_point>> kept_;
};

/// Where the visitor identity of a fetch came from.
enum class VisitorSource
{
    None,      ///< no identity was found
    WatchPage, ///< the watch page's configuration
    VisitorId, ///< the site's own visitor_id request
    SwJsData,  ///< the site's small sw.js_data reply
    Kept       ///< an earlier fetch of the run
};

class TranscriptClient
{
public:
    explicit TranscriptClient(TranscriptSettings settings,
                              VisitorMemory& visitors = VisitorMemory::shared());

    /// The caption tracks of a video, asked through each client identity in turn while the
    /// site turns the previous one away; throws TranscriptError.
    TranscriptList list(const std::string& video_id);

    /// The caption tracks through one identity only; throws TranscriptError.
    TranscriptList list_with(const ClientIdentity& client, const std::string& video_id);

    /// The transcript of the first wanted language that the listing offers (manual tracks
    /// before generated ones), with the identity that listed it; with translate_to, the
    /// video site's own translation of that track into it (NotTranslatable when the track
    /// allows none; a track already in that language is fetched as it is). Throws
    /// TranscriptError.
    Transcript fetch(const TranscriptList& listing, const std::vector<std::string>& codes,
                     const std::string& translate_to = {});

    /// The same for a track already chosen from the last listing.
    Transcript fetch(const CaptionTrack& track, const std::string& translate_to = {});

    /// Aborts the transfers under way and to come when the flag becomes true.
    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    /// Where the visitor identity of the last listing came from.
    VisitorSource visitor_source() const { return visitor_source_; }

    /// Why the signed-in route gave way to the guest route in the last listing, if it did.
    const std::optional<TranscriptError>& account_failure() const { return account_failure_; }

private:
    TranscriptList list_as_guest(const std::string& video_id);
    /// A guest's start: the watch page when the settings ask for it always, else nothing
    /// but the consent cookie; then the visitor identity.
    void begin_as_guest(const std::string& video_id, const ClientIdentity& client);
    /// The watch page with the account's cookies, then one player request as the TV
    /// identity with the account's Authorization.
    TranscriptList list_signed_in(const std::string& video_id);
    HttpResponse send(HttpRequest request);
    /// The watch page: its cookies, its API key, its visitor identity.
    void watch_page(const std::string& video_id);
    /// The visitor identity when the watch page gave none: one kept, else the site's own
    /// (sw.js_data without the watch page, then visitor_id).
    void find_visitor(const ClientIdentity& client);
    void ask_visitor_id(const ClientIdentity& client);
    bool ask_sw_js_data();
    HttpResponse ask_player(const ClientIdentity& client, const std::string& video_id);
    TranscriptList read_player(const ClientIdentity& client, const HttpResponse& reply,
                               const std::string& video_id);

    TranscriptSettings settings_;
    VisitorMemory& visitors_;
    /// The guest identities' jar (consent and the site's own cookies) and the account's
    /// jar (the cookies file's, kept in memory only); cookies_ points at the one in use.
    CookieJar guest_jar_;
    CookieJar account_jar_;
    /// Without the watch page: the consent cookie alone, whatever the replies set.
    CookieJar consent_jar_;
    std::string video_id_;
    CookieJar* cookies_ = &guest_jar_;
    std::optional<TranscriptError> account_failure_;
    std::optional<std::string> key_;
    std::string visitor_;
    VisitorSource visitor_source_ = VisitorSource::None;
    std::optional<ClientIdentity> identity_;
    const std::atomic<bool>* cancel_ = nullptr;
};

/// Whether another client identity may get past this failure of the player request.
bool another_client_may_pass(TranscriptFailure kind);

/// Whether the guest route may get past this failure of the signed-in route.
bool guest_may_pass(TranscriptFailure kind);

} // namespace vandrel
