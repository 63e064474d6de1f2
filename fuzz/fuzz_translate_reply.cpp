// The reply parsers either fail with a TranslateError or give valid UTF-8.

#include "common/utf8.h"
#include "services/translate_error.h"
#include "services/translate_reply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // Passes 0 and 1 run parse_single_reply with its flag false, then true; pass 2 runs
    // parse_t_reply.
    for (int which = 0; which < 3; ++which)
    {
        // Only a TranslateError is caught; any other exception escapes and fails the run.
        try
        {
            const std::string text = which == 0   ? parse_single_reply(body, false)
                                     : which == 1 ? parse_single_reply(body, true)
                                                  : parse_t_reply(body);
            if (!utf8::is_valid(text))
                std::abort();
        }
        catch (const TranslateError&)
        {
        }
    }
    return 0;
}
