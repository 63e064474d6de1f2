#pragma once
/// A transcript as the tools handle it: timed snippets of text, whatever service gave them.

#include <string>
#include <vector>

namespace vandrel
{

struct Snippet
{
    std::string text;
    double start = 0;
    double duration = 0;
};

using Transcript = std::vector<Snippet>;

} // namespace vandrel
