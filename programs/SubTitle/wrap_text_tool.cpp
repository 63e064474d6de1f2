// wrap-text [WIDTH]: wraps UTF-8 from standard input into lines of WIDTH code points
// (default 280), as the subtitle window's text export does.

#include "programs/SubTitle/subtitle_text.h"
#include "programs/SubTitle/wrap_text.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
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
        if (*argv[1] == '\0' || *end != '\0' || w < 1)
        {
            std::cerr << "wrap-text: WIDTH must be a positive whole number\n";
            return 2;
        }
        width = static_cast<std::size_t>(w);
    }
    std::ios::sync_with_stdio(false);
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    std::cout << vandrel::wrap_text(input, width);
    return std::cout.good() ? 0 : 1;
}
