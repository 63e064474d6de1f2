/*
 * Implements SubtitleFetch: checking a link, probing the video site, listing tracks or a list's
 * videos, and fetching one video's chosen transcript with an optional translation. fetch builds a
 * TranscriptClient on the caller's visitor memory or the shared one, lists the tracks (through one
 * identity when given), chooses a track, fetches it, and calls translate when a target language is
 * set. translate uses the site's own translation where the options allow it, and otherwise
 * translate_cues through the configured service.
 */
#include "actions/subtitle_fetch.h"

#include "actions/cue_translation.h"
#include "formats/cue_batches.h"
#include "formats/video_link.h"

namespace vandrel
{

std::string SubtitleFetch::check_link(const std::string& link)
{
    const std::optional<std::string> id = video_id_from_link(link);
    if (!id)
        throw InputError(InputFailure::BadLink, "not the link of a video: " + link);
    return *id;
}

ProbeResult SubtitleFetch::probe(const std::atomic<bool>* cancel) const
{
    return probe_page(settings_.probe.video_site, settings_.probe.timeout_ms, cancel);
}

namespace
{
std::vector<std::string> wanted_codes(const TranscriptList& listing, const FetchOptions& options)
{
    // An empty language list means the listing's default codes.
    return options.langs.empty() ? default_codes(listing) : options.langs;
}
} // namespace

void SubtitleFetch::translate(TranscriptClient& client, const FetchOptions& options,
                              const std::atomic<bool>* cancel, FetchedSubtitles& out) const
{
    const CaptionTrack& track = out.track;
    // Both routes produce lines through cue_line, so site and service translations come out in the
    // same form.
    const auto texts_of = [](const Transcript& t)
    {
        std::vector<std::string> texts;
        for (const auto& s : t)
            texts.push_back(cue_line(s.text));
        return texts;
    };
    // The track is already in the target language, so the transcript is copied and no request is
    // sent.
    if (track.language_code == options.translate_to)
    {
        out.translated = out.transcript;
        out.translations = texts_of(out.transcript);
        return;
    }
    // Service never asks the site. Site always asks it. Any other choice asks the site only for a
    // translatable track.
    if (options.translate_with != TranslateWith::Service &&
        (track.translatable || options.translate_with == TranslateWith::Site))
    {
        try
        {
            Transcript site = client.fetch(track, options.translate_to);
            // With aligned set, the site's answer must have the same cue count, so 120 source cues
            // against 118 site cues fall through to the service. Without aligned the answer is
            // kept, but translations stays empty when the counts differ.
            if (!options.aligned || site.size() == out.transcript.size())
            {
                if (site.size() == out.transcript.size())
                    out.translations = texts_of(site);
                out.translated = std::move(site);
                out.translated_by = TranslatedBy::Site;
                return;
            }
        }
        catch (const TranscriptError&)
        {
            // Often refused now: our own service takes over, unless only the site may.
            if (options.translate_with == TranslateWith::Site)
                throw;
        }
    }
    // One translation per cue; translated_transcript pairs them with the source cues.
    out.translations = translate_cues(out.transcript, options.translate_to, cancel);
    out.translated = translated_transcript(out.transcript, out.translations);
    out.translated_by = TranslatedBy::Service;
}

SubtitleFetch::Tracks SubtitleFetch::list(const std::string& id, const FetchOptions& options,
                                          const std::atomic<bool>* cancel) const
{
    TranscriptClient client(settings_.transcript,
                            options.visitors ? *options.visitors : VisitorMemory::shared());
    client.set_cancel(cancel);
    Tracks out{client.list(id), std::nullopt};
    try
    {
        const CaptionTrack& chosen =
            choose_track(out.listing, wanted_codes(out.listing, options), options.manual_only);
        // choose_track returns a reference into out.listing.tracks, so its offset from data() is
        // the chosen index; chosen stays empty when no track matches.
        out.chosen = static_cast<std::size_t>(&chosen - out.listing.tracks.data());
    }
    catch (const TranscriptError& e)
    {
        if (e.kind() != TranscriptFailure::NoMatchingTrack)
            throw;
    }
    return out;
}

ListedVideos SubtitleFetch::list_videos(const ListLink& link, std::size_t max,
                                        const std::atomic<bool>* cancel) const
{
    ListClient client(settings_.transcript);
    client.set_cancel(cancel);
    return client.list(link, max);
}

std::vector<std::string> SubtitleFetch::translate_cues(const Transcript& transcript,
                                                       const std::string& code,
                                                       const std::atomic<bool>* cancel) const
{
    // Qualified, because the member of the same name would otherwise hide the free function.
    return vandrel::translate_cues(transcript, code, settings_.translate, cancel);
}

FetchedSubtitles SubtitleFetch::fetch(const std::string& id, const FetchOptions& options,
                                      const std::atomic<bool>* cancel,
                                      VisitorSource* visitor_source) const
{
    TranscriptClient client(settings_.transcript,
                            options.visitors ? *options.visitors : VisitorMemory::shared());
    client.set_cancel(cancel);
    FetchedSubtitles out;
    try
    {
        // With an identity given, the listing goes through that identity alone.
        out.listing = options.identity ? client.list_with(*options.identity, id) : client.list(id);
        out.visitor_source = client.visitor_source();
        out.account_failure = client.account_failure();
        out.track =
            choose_track(out.listing, wanted_codes(out.listing, options), options.manual_only);
        out.transcript = client.fetch(out.track);
        if (!options.translate_to.empty())
            translate(client, options, cancel, out);
    }
    catch (const TranscriptError&)
    {
        // The caller still learns where the visitor data came from when the fetch fails; other
        // exception types pass without setting it.
        if (visitor_source)
            *visitor_source = client.visitor_source();
        throw;
    }
    if (visitor_source)
        *visitor_source = out.visitor_source;
    return out;
}

} // namespace vandrel
