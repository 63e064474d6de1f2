// A list that reads without error writes and reads back to the same members, with unique
// names; the written form is valid UTF-8 without a byte-order mark.

#include "common/utf8.h"
#include "formats/language_lists.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vandrel;
    LanguageList list;
    try
    {
        list = parse_language_list({reinterpret_cast<const char*>(data), size});
    }
    catch (const LanguageListError&)
    {
        return 0;
    }
    std::set<std::string> names;
    for (const auto& l : list)
        if (!names.insert(l.name).second)
            std::abort();
    const std::string written = format_language_list(list);
    if (!utf8::is_valid(written) || written.rfind("\xEF\xBB\xBF", 0) == 0 ||
        parse_language_list(written) != list ||
        format_language_list(merge_entries(list)) != written)
        std::abort();
    return 0;
}
