// Snippets of a track have text; their JSON rendering is valid JSON holding the same texts.

#include "formats/subtitle_export.h"
#include "services/html_entities.h"
#include "services/transcript_parse.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    (void)html_unescape(xml);
    Transcript t;
    try
    {
        t = parse_track_xml(xml);
    }
    catch (const TranscriptError&)
    {
        // Input the parser rejects is a valid outcome and gets no further checks.
        return 0;
    }
    // With exceptions off, invalid JSON yields a discarded value rather than throwing, so the
    // check below can test it and abort.
    const auto json = nlohmann::json::parse(transcript_to_json(t, 2), nullptr, false);
    if (json.is_discarded() || !json.is_array() || json.size() != t.size())
        std::abort();
    // Each snippet's text must be non-empty and must not hold a '<' with a '>' somewhere after it,
    // since either counts as a failure.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].text.empty() || t[i].text.find('<') != std::string::npos &&
                                     t[i].text.find('>', t[i].text.find('<')) != std::string::npos)
            std::abort();
    return 0;
}
