#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    // Opened without blocking, and read only when it is a regular file: a FIFO would wait
    // for a writer for ever, a device could give bytes without end.
    Fd in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0)
        fail("cannot open", path, errno);
    struct stat st;
    if (::fstat(in.fd, &st) != 0)
        fail("cannot read", path, errno);
    if (!S_ISREG(st.st_mode))
        throw FileError("not a regular file: " + path.string());
    std::string bytes;
    const auto size = static_cast<std::size_t>(st.st_size);
    bytes.reserve(std::min(max_bytes, size));
    char buffer[65536];
    while (bytes.size() < max_bytes)
    {
        const std::size_t want = std::min(sizeof buffer, max_bytes - bytes.size());
        const ssize_t n = ::read(in.fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot read", path, errno);
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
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
