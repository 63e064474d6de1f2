// A listing has tracks, each with an address; the track chosen for the default codes is one
// of them and has the first of those codes, manual before generated.

#include "services/transcript_parse.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    TranscriptList list;
    try
    {
        list = parse_player_reply({reinterpret_cast<const char*>(data), size}, "GoodVideo01");
    }
    catch (const TranscriptError&)
    {
        return 0;
    }
    if (list.tracks.empty())
        std::abort();
    const std::vector<std::string> codes = default_codes(list);
    const CaptionTrack& chosen = choose_track(list, codes);
    if (chosen.language_code != codes.front())
        std::abort();
    if (chosen.generated)
        for (const auto& t : list.tracks)
            if (t.language_code == chosen.language_code && !t.generated)
                std::abort();
    return 0;
}
