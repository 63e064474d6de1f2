#pragma once
/// The recorded service replies under tests/fixtures, for the parser tests.

#include "test_files.h"

inline std::string fixture(const std::string& relative)
{
    return test::fixture_file(relative);
}
