#pragma once
/// The recorded service replies under tests/fixtures, for the parser tests.

#include <fstream>
#include <sstream>
#include <string>

inline std::string fixture(const std::string& relative)
{
    std::ifstream in(std::string(VANDREL_FIXTURES) + "/service-replies/" + relative,
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
