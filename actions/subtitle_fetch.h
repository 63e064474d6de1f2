#pragma once
/// The subtitle tool's work, without a window: the link's check, the probe of the video
/// site, the listing, the choice of the track, its fetch and the site's translation. The
/// window, the command line and the service check call it; each step answers with a value
/// or throws a failure of one kind.

#include "actions/input_failure.h"
#include "net/probe.h"
#include "net/transcript_client.h"
#include "services/service_settings.h"

#include <atomic>
#include <string>

namespace vandrel
{

struct FetchOptions
{
    /// The track of this language; empty for the video's own language first, then every
    /// listed one (see default_codes).
    std::string lang;
    /// The video site's own translation of the track into this language; empty for none.
    std::string translate_to;
    /// Only this identity, instead of the settings' chain (the service check's).
    const ClientIdentity* identity = nullptr;
    /// The visitor identity kept between fetches; the run's own when null.
    VisitorMemory* visitors = nullptr;
};

struct FetchedSubtitles
{
    TranscriptList listing;
    Transcript transcript;
    VisitorSource visitor_source = VisitorSource::None;
};

class SubtitleFetch
{
public:
    explicit SubtitleFetch(ServiceSettings settings) : settings_(std::move(settings)) {}

    /// The video's identifier in link; throws InputError (BadLink).
    static std::string check_link(const std::string& link);

    /// The probe of the video site's page.
    ProbeResult probe(const std::atomic<bool>* cancel = nullptr) const;

    /// Lists the video's tracks, chooses one and fetches it; throws TranscriptError. When it
    /// fails after the listing, visitor_source still says where the visitor data came from.
    FetchedSubtitles fetch(const std::string& id, const FetchOptions& options = {},
                           const std::atomic<bool>* cancel = nullptr,
                           VisitorSource* visitor_source = nullptr) const;

private:
    ServiceSettings settings_;
};

} // namespace vandrel
