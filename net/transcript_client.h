#pragma once
/// Client of the video site's transcripts: list a video's caption tracks, fetch one.

#include "net/service_settings.h"
#include "net/transcript_parse.h"

namespace vandrel
{

class TranscriptClient
{
public:
    explicit TranscriptClient(TranscriptSettings settings);

    /// The caption tracks of a video; throws TranscriptError.
    TranscriptList list(const std::string& video_id) const;

    /// The transcript of the first wanted language that the listing offers (manual tracks
    /// before generated ones); throws TranscriptError.
    Transcript fetch(const TranscriptList& listing, const std::vector<std::string>& codes) const;

private:
    struct Reply;
    Reply get(const std::string& url, const std::string& cookie) const;
    std::string watch_page(const std::string& video_id) const;

    TranscriptSettings settings_;
};

} // namespace vandrel
