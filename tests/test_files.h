#pragma once
/// Files for the tests: a fresh folder of their own, and whole files read and written.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test
{

/// A new folder under the system's temporary folder, unique to this test even when several
/// runs go on at once; removed with everything in it on destruction.
struct TempDir
{
    explicit TempDir(const std::string& name)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("vandrel_" + name + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
    std::filesystem::path path;
};

/// The whole content of a file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Writes bytes to p, making its folder first.
inline void write_file(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

/// A recorded service reply under tests/fixtures/service-replies.
inline std::string fixture_file(const std::string& relative)
{
    const std::filesystem::path p =
        std::filesystem::path(VANDREL_FIXTURES) / "service-replies" / relative;
    if (!std::filesystem::is_regular_file(p))
        throw std::runtime_error("missing fixture " + relative);
    return read_file(p);
}

} // namespace test
