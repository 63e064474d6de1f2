// wrap-text [WIDTH]: wraps UTF-8 from standard input into lines of WIDTH code points
// (default 280), as the subtitle window's text export does.

#include "formats/subtitle_export.h"
#include "formats/wrap_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
        if (*argv[1] == '\0' || *end != '\0' || w < 1)
        {
            std::cerr << "wrap-text: WIDTH must be a positive whole number\n";
            return 2;
        }
        width = static_cast<std::size_t>(w);
    }
    // Read in one piece: sized from the input when it is a file, doubling otherwise.
    std::string input;
    struct stat st;
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        input.resize(static_cast<std::size_t>(st.st_size));
    else
        input.resize(1 << 20);
    std::size_t used = 0;
    for (;;)
    {
        if (used == input.size())
            input.resize(input.size() * 2);
        const ssize_t n = ::read(STDIN_FILENO, input.data() + used, input.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    input.resize(used);
    const std::string wrapped = vandrel::wrap_text(input, width);
    const bool ok = std::fwrite(wrapped.data(), 1, wrapped.size(), stdout) == wrapped.size();
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
