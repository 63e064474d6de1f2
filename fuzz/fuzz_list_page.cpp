// A list page's reply gives ids and a token as strings, whatever it holds; resolve_url's
// reply gives an endpoint or none.

#include "services/list_reply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const ChannelTab tab : {ChannelTab::Videos, ChannelTab::Shorts})
    {
        const ListPage page = parse_list_page(text, tab);
        if (!page.parsed && (!page.videos.empty() || page.token))
            std::abort();
        if (page.videos.size() > size)
            std::abort();
    }
    parse_resolved_url(text);
    return 0;
}
