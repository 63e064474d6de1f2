// An accepted link yields an 11-character identifier of [A-Za-z0-9_-] that the link holds.

#include "formats/video_link.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view link(reinterpret_cast<const char*>(data), size);
    if (const auto id = video_id_from_link(link))
        if (!is_video_id(*id) || link.find(*id) == std::string_view::npos)
            std::abort();
    return 0;
}
