#pragma once
/// Client of the video site's transcripts: list a video's caption tracks, fetch one. One
/// client serves one fetch: its watch page, player and track requests share one cookie store
/// and one app identity.

#include "net/http_client.h"
#include "net/service_settings.h"
#include "net/transcript_parse.h"

#include <atomic>
#include <optional>

namespace vandrel
{

class TranscriptClient
{
public:
    explicit TranscriptClient(TranscriptSettings settings);

    /// The caption tracks of a video, asked through each client identity in turn while the
    /// site turns the previous one away; throws TranscriptError.
    TranscriptList list(const std::string& video_id);

    /// The caption tracks through one identity only; throws TranscriptError.
    TranscriptList list_with(const ClientIdentity& client, const std::string& video_id);

    /// The transcript of the first wanted language that the listing offers (manual tracks
    /// before generated ones), with the identity that listed it; with translate_to, the
    /// video site's own translation of that track into it (NotTranslatable when the track
    /// allows none). Throws TranscriptError.
    Transcript fetch(const TranscriptList& listing, const std::vector<std::string>& codes,
                     const std::string& translate_to = {});

    /// Aborts the transfers under way and to come when the flag becomes true.
    void set_cancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

private:
    struct Watch
    {
        std::optional<std::string> key;
        std::string visitor;
    };
    HttpResponse send(HttpRequest request);
    Watch watch_page(const std::string& video_id);
    HttpResponse ask_player(const ClientIdentity& client, const std::string& video_id,
                            const Watch& watch);
    TranscriptList read_player(const ClientIdentity& client, const HttpResponse& reply,
                               const std::string& video_id);

    TranscriptSettings settings_;
    CookieJar cookies_;
    std::optional<ClientIdentity> identity_;
    const std::atomic<bool>* cancel_ = nullptr;
};

/// Whether another client identity may get past this failure of the player request.
bool another_client_may_pass(TranscriptFailure kind);

} // namespace vandrel
