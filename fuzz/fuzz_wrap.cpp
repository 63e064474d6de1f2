// Wrapped lines hold at most WIDTH code points, and the non-white-space characters of the
// input come out whole and in order.

#include "common/utf8.h"
#include "formats/wrap_text.h"

#include <cstdlib>

namespace
{
std::string solid(std::string_view s)
{
    std::string out;
    for (std::size_t pos = 0; pos < s.size();)
    {
        const char32_t cp = vandrel::utf8::decode(s, pos);
        if (!vandrel::utf8::is_space(cp))
            vandrel::utf8::append(out, cp);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    if (size == 0)
        return 0;
    const std::size_t width = 1 + data[0] % 300;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string wrapped = wrap_text(text, width);
    if (!utf8::is_valid(wrapped) || solid(wrapped) != solid(text))
        std::abort();
    std::size_t line = 0;
    for (std::size_t pos = 0; pos < wrapped.size();)
    {
        if (utf8::decode(wrapped, pos) == '\n')
            line = 0;
        else if (++line > width)
            std::abort();
    }
    if (!wrapped.empty() && wrapped.back() == '\n')
        std::abort();
    return 0;
}
