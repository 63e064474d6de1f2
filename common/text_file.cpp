#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vandrel
{
namespace
{
[[noreturn]] void fail(const std::string& what, const fs::path& path, int err)
{
    throw FileError(what + " " + path.string() + ": " + std::strerror(err));
}

/// Closes a descriptor on scope exit unless released.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

std::string read_file(const fs::path& path, std::size_t max_bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open", path, errno);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < max_bytes)
    {
        const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
        in.read(buffer, static_cast<std::streamsize>(want));
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (in.eof())
            break;
        if (!in)
            fail("cannot read", path, errno);
    }
    return bytes;
}

void write_file_atomic(const fs::path& path, std::string_view bytes)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    Fd out;
    out.fd = ::mkstemp(temp.data());
    if (out.fd < 0)
        fail("cannot create a temporary file for", path, errno);

    // Keep the permissions of the file being replaced, or give a new one the usual ones.
    struct stat old_stat;
    mode_t mode;
    if (::stat(path.c_str(), &old_stat) == 0)
    {
        mode = old_stat.st_mode & 07777;
    }
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const auto abandon = [&](const char* what)
    {
        const int err = errno;
        ::unlink(temp.c_str());
        fail(what, path, err);
    };
    if (::fchmod(out.fd, mode) != 0)
        abandon("cannot set the permissions of");
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            abandon("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(out.fd) != 0)
        abandon("cannot flush");
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0)
        abandon("cannot close");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        abandon("cannot replace");
}

std::string to_platform_line_ends(std::string_view text)
{
#ifdef _WIN32
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
#else
    return std::string(text);
#endif
}

bool save_text_file(const std::string& path, const std::string& text)
{
    try
    {
        write_file_atomic(std::filesystem::u8path(path), to_platform_line_ends(text));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace vandrel
