#pragma once
/// The subtitle tool's work, without a window: the link's check, the probe of the video
/// site, the listing, the choice of the track, its fetch and the site's translation. The
/// window, the command line and the service check call it; each step answers with a value
/// or throws a failure of one kind.

#include "actions/input_failure.h"
#include "formats/list_link.h"
#include "net/list_client.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "services/service_settings.h"

#include <atomic>
#include <string>

namespace vandrel
{

/// Who translates the subtitles: the video site when the track allows it and the site
/// answers, else our translation service; or only one of them.
enum class TranslateWith
{
    Either,
    Site,
    Service
};

struct FetchOptions
{
    /// The track of the first of these languages that has one; empty for the video's own
    /// language first, then every listed one (see default_codes).
    std::vector<std::string> langs;
    /// Manual tracks only: no speech recognition.
    bool manual_only = false;
    /// The subtitles in this language too; empty for none.
    std::string translate_to;
    TranslateWith translate_with = TranslateWith::Either;
    /// The translation must match the original cue for cue (to show both): a site's
    /// translation cut into other cues gives way to the service's.
    bool aligned = false;
    /// Only this identity, instead of the settings' chain (the service check's).
    const ClientIdentity* identity = nullptr;
    /// The visitor identity kept between fetches; the run's own when null.
    VisitorMemory* visitors = nullptr;
};

/// Who translated the subtitles.
enum class TranslatedBy
{
    Nobody, ///< no translation was asked, or the track is in that language already
    Site,
    Service
};

struct FetchedSubtitles
{
    TranscriptList listing;
    CaptionTrack track;    ///< the track chosen from the listing
    Transcript transcript; ///< the track as it is
    /// With translate_to: the subtitles in that language, each cue with its time.
    Transcript translated;
    /// With translate_to, when the translation matches the original cue for cue: one
    /// translation a cue of transcript.
    std::vector<std::string> translations;
    TranslatedBy translated_by = TranslatedBy::Nobody;
    VisitorSource visitor_source = VisitorSource::None;
    /// Why the signed-in route gave way to the guest route, when it did: said once.
    std::optional<TranscriptError> account_failure;
};

class SubtitleFetch
{
public:
    explicit SubtitleFetch(ServiceSettings settings) : settings_(std::move(settings)) {}

    /// The video's identifier in link; throws InputError (BadLink).
    static std::string check_link(const std::string& link);

    /// The probe of the video site's page.
    ProbeResult probe(const std::atomic<bool>* cancel = nullptr) const;

    /// Lists the video's tracks, chooses one and fetches it, and translates it when asked;
    /// throws TranscriptError, and TranslateError from the service's translation. When it
    /// fails after the listing, visitor_source still says where the visitor data came from.
    FetchedSubtitles fetch(const std::string& id, const FetchOptions& options = {},
                           const std::atomic<bool>* cancel = nullptr,
                           VisitorSource* visitor_source = nullptr) const;

    /// The video's tracks and the one that fetch would choose; throws TranscriptError.
    struct Tracks
    {
        TranscriptList listing;
        std::optional<std::size_t> chosen; ///< none when no track fits the options
    };
    Tracks list(const std::string& id, const FetchOptions& options = {},
                const std::atomic<bool>* cancel = nullptr) const;

    /// The videos of a playlist, mix or channel tab, at most max (0: all; a mix's settings
    /// length); throws TranscriptError.
    ListedVideos list_videos(const ListLink& link, std::size_t max = 0,
                             const std::atomic<bool>* cancel = nullptr) const;

    /// One translation a cue of transcript, through our translation service; throws
    /// TranslateError.
    std::vector<std::string> translate_cues(const Transcript& transcript, const std::string& code,
                                            const std::atomic<bool>* cancel = nullptr) const;

private:
    void translate(TranscriptClient& client, const FetchOptions& options,
                   const std::atomic<bool>* cancel, FetchedSubtitles& out) const;
    ServiceSettings settings_;
};

} // namespace vandrel
