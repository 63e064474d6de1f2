// A key found in a watch page is a non-empty run of [A-Za-z0-9_-] that the page holds; its
// configuration's visitor identity is one that a header can carry.

#include "services/transcript_parse.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    if (const auto key = find_api_key(page))
    {
        if (key->empty() || page.find("\"" + *key + "\"") == std::string_view::npos)
            std::abort();
        for (const char c : *key)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
                std::abort();
    }
    if (const auto v = consent_form_value(page))
        if (v->find('"') != std::string::npos)
            std::abort();
    (void)is_captcha_page(page);
    // A visitor identity read from the page's configuration can stand in a header as it is.
    const PageConfig config = read_page_config(page);
    if (!config.visitor_data.empty() && !plausible_visitor(config.visitor_data))
        std::abort();
    return 0;
}
