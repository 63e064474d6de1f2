// wrap-text [WIDTH]: wraps UTF-8 from standard input into lines of WIDTH code points
// (default 280), as the subtitle window's text export does.

#include "programs/SubTitle/subtitle_export.h"
#include "programs/SubTitle/wrap_text.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    std::size_t width = vandrel::kSubtitleLineWidth;
    if (argc > 2)
    {
        std::cerr << "usage: wrap-text [WIDTH]\n";
        return 2;
    }
    if (argc == 2)
    {
        char* end = nullptr;
        const long long w = std::strtoll(argv[1], &end, 10);
        // Rejects an empty argument, characters after the digits ("80x"), and zero or negative
        // widths; for "abc", end stays at its start, so *end is not '\0'.
        if (*argv[1] == '\0' || *end != '\0' || w < 1)
        {
            std::cerr << "wrap-text: WIDTH must be a positive whole number\n";
            return 2;
        }
        width = static_cast<std::size_t>(w);
    }
    std::string input;
    char buffer[1 << 16];
    // Reads standard input to its end in 64 KiB pieces; fread returning 0 ends the loop, at end of
    // file and on a read error alike.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        input.append(buffer, n);
    const std::string wrapped = vandrel::wrap_text(input, width);
    const bool ok = std::fwrite(wrapped.data(), 1, wrapped.size(), stdout) == wrapped.size();
    // Exits with 1 when the output was not written whole or could not be flushed, and 0 otherwise.
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
