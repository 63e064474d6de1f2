#include "common/text_file.h"

#include <cerrno>
#include <csignal>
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
    std::string reason = std::strerror(err);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = char(reason[0] - 'A' + 'a'); // "permission denied", inside a sentence
    throw FileError(what + " " + path.string() + ": " + reason);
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
/// What fd gives until its end, at most limit bytes; size is what to reserve.
std::string read_up_to(int fd, const fs::path& path, std::size_t limit, std::size_t size)
{
    std::string bytes;
    bytes.reserve(std::min(limit, size));
    char buffer[65536];
    while (bytes.size() < limit)
    {
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const ssize_t n = ::read(fd, buffer, want);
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
    return read_up_to(in.fd, path, max_bytes, static_cast<std::size_t>(st.st_size));
}

std::string read_stream(const fs::path& path, std::size_t max_bytes)
{
    Fd in;
    const bool standard_input = path == "-";
    in.fd = standard_input ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        fail("cannot open", path, errno);
    struct stat st;
    if (::fstat(in.fd, &st) != 0)
        fail("cannot read", path, errno);
    if (S_ISDIR(st.st_mode))
        throw FileError("cannot read " + path.string() + ": it is a folder");
    return read_up_to(in.fd, path, max_bytes + 1, 0);
}

namespace
{
/// The temporary file being written, for the interrupt handler: a fixed buffer, since only
/// async-signal-safe work may be done there.
char writing_now[4096];
volatile sig_atomic_t writing = 0;

void remember_temporary(const std::string& temp)
{
    writing = 0;
    if (temp.size() >= sizeof writing_now)
        return;
    std::memcpy(writing_now, temp.c_str(), temp.size() + 1);
    writing = 1;
}

void forget_temporary()
{
    writing = 0;
}

extern "C" void on_interrupt(int signal)
{
    if (writing)
        ::unlink(writing_now);
    ::_exit(128 + signal);
}
} // namespace

void remove_temporary_on_interrupt()
{
    struct sigaction action
    {
    };
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int remove_leftover_temporaries(const fs::path& path)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = "." + path.filename().string() + ".";
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 &&
            it->is_regular_file(ec))
            removed += fs::remove(it->path(), ec) ? 1 : 0;
    }
    return removed;
}

namespace
{
/// Writes bytes into what path opens, as it is: a FIFO's reader or a device gets them.
void write_into(const fs::path& path, std::string_view bytes)
{
    Fd out;
    out.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (out.fd < 0)
        fail("cannot write", path, errno);
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("cannot write", path, errno);
        done += static_cast<std::size_t>(n);
    }
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0)
        fail("cannot write", path, errno);
}

/// The file a chain of symbolic links ends at, as a path, whether or not it exists yet.
/// Empty when the chain passes through /proc (standard output named as /dev/stdout): the
/// kernel's own links there name no file to replace.
fs::path link_target(fs::path path)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        if (path.string().rfind("/proc/", 0) == 0)
            return {};
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            fail("cannot follow the link", path, ec.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    fail("cannot follow the link", path, ELOOP);
}

/// The temporary file beside path, then the rename over it.
void replace_atomically(const fs::path& path, std::string_view bytes)
{
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    Fd out;
    out.fd = ::mkstemp(temp.data());
    if (out.fd < 0)
        fail("cannot write", path, errno);
    remember_temporary(temp);
    struct Forget
    {
        ~Forget() { forget_temporary(); }
    } forget;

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
} // namespace

namespace
{
/// Where a write of path goes: into what it names (a FIFO, a character device, standard
/// output named as a path), or in place of the regular file its links end at.
struct Destination
{
    bool into = false;
    fs::path file; ///< the file replaced, when not written into
};

/// Throws FileError for a folder or any other kind of file.
Destination destination_of(const fs::path& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
    {
        // A FIFO or a character device is written into: replacing it would take it away.
        if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))
            return {true, {}};
        if (S_ISDIR(st.st_mode))
            throw FileError("cannot write " + path.string() + ": it is a folder");
        if (!S_ISREG(st.st_mode))
            throw FileError("cannot write " + path.string() + ": not a regular file");
    }
    // A link is followed: the file it ends at is replaced, and the link stays.
    fs::path target = link_target(path);
    if (target.empty())
        return {true, {}};
    return {false, std::move(target)};
}
} // namespace

void write_file_atomic(const fs::path& path, std::string_view bytes)
{
    const Destination d = destination_of(path);
    if (d.into)
        write_into(path, bytes);
    else
        replace_atomically(d.file, bytes);
}

void check_writable(const fs::path& path)
{
    const Destination d = destination_of(path);
    if (d.into)
    {
        if (::access(path.c_str(), W_OK) != 0)
            fail("cannot write", path, errno);
        return;
    }
    // The temporary file and the rename need the folder of the file replaced.
    const fs::path folder = d.file.has_parent_path() ? d.file.parent_path() : fs::path(".");
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw FileError("cannot write " + path.string() + ": no such folder");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        fail("cannot write", path, errno);
}

void write_text_file(const fs::path& path, const std::string& text)
{
    write_file_atomic(path, to_platform_line_ends(text));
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

bool save_text_file(const fs::path& path, const std::string& text)
{
    try
    {
        write_text_file(path, text);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace vandrel
