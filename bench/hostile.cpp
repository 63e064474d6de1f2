// Time and peak memory of the parsers on inputs made to freeze them or eat memory, one case
// per process so that each peak is its own: hostile CASE.

#include "formats/language_lists.h"
#include "hostile_inputs.h"
#include "services/transcript_parse.h"
#include "services/translate_reply.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>

namespace
{
using test::repeat;

// Returns the highest resident set this process has reached so far, in kibibytes as Linux reports
// ru_maxrss; the value only grows, so a later reading minus an earlier one is what parsing added
// above the earlier peak.
long peak_kib()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace vandrel;
    // Each case makes its input only when chosen, so a run builds just one; each name begins with
    // the parser it targets, which the dispatch below matches by prefix.
    const std::map<std::string, std::function<std::string()>> inputs = {
        {"translation-16M-brackets", [] { return repeat("[", 16'000'000); }},
        {"player-3.2M-objects", [] { return repeat("{\"a\":", 3'200'000); }},
        {"track-1M-lt", [] { return test::track_of_escaped_lt(1'000'000); }},
        {"list-100k-members", [] { return "{\"a\": \"b\"" + test::list_members(100'000) + "}"; }},
    };
    if (argc != 2 || !inputs.count(argv[1]))
    {
        for (const auto& [name, make] : inputs)
            std::printf("%s\n", name.c_str());
        // With no argument the case names are listed and the status is 0; an unknown name or extra
        // arguments list them and return 2.
        return argc == 1 ? 0 : 2;
    }
    const std::string name = argv[1];
    // The input is built before the first reading, so its own allocation is already inside
    // `before` and the difference covers parsing alone.
    const std::string input = inputs.at(name)();
    const long before = peak_kib();
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "parsed";
    try
    {
        // rfind(prefix, 0) == 0 tests whether the name starts with prefix; a name matching none of
        // the three, such as "list-100k-members", goes to the language-list parser.
        if (name.rfind("translation", 0) == 0)
            parse_single_reply(input, false);
        else if (name.rfind("player", 0) == 0)
            parse_player_reply(input, "x");
        else if (name.rfind("track", 0) == 0)
            parse_track_xml(input);
        else
            parse_language_list(input);
    }
    catch (const std::exception& e)
    {
        // A thrown error counts as the parser refusing the input; time and memory are reported
        // either way.
        outcome = "refused";
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %-26s %8.1f ms, input %6.1f MiB, peak %6.1f MiB (%+.1f MiB while parsing), %s\n",
                name.c_str(), ms, input.size() / 1048576.0, peak_kib() / 1024.0,
                (peak_kib() - before) / 1024.0, outcome.c_str());
    return 0;
}
