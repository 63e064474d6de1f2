#include "actions/subtitle_fetch.h"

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
        out.listing = options.identity ? client.list_with(*options.identity, id) : client.list(id);
        const std::vector<std::string> codes = options.lang.empty()
                                                   ? default_codes(out.listing)
                                                   : std::vector<std::string>{options.lang};
        out.visitor_source = client.visitor_source();
        out.transcript = client.fetch(out.listing, codes, options.translate_to);
    }
    catch (const TranscriptError&)
    {
        if (visitor_source)
            *visitor_source = client.visitor_source();
        throw;
    }
    if (visitor_source)
        *visitor_source = out.visitor_source;
    return out;
}

} // namespace vandrel
