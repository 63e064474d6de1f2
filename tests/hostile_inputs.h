#pragma once
/// Hostile inputs for the parsers, made in memory: shared by the tests that bound them and
/// the benchmark that times them.

#include <cstddef>
#include <string>

namespace test
{

inline std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

/// A track whose one cue holds n escaped "<".
inline std::string track_of_escaped_lt(std::size_t n)
{
    return "<transcript><text start=\"0\">" + repeat("&lt;", n) + "</text></transcript>";
}

/// n members of a language list, each after a comma: "n0": "c0", ...
inline std::string list_members(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += ",\"n" + std::to_string(i) + "\": \"c" + std::to_string(i) + "\"";
    return out;
}

} // namespace test
