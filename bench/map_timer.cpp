// Starts a program and reports the milliseconds until its top-level window of a given title is
// mapped, then its peak memory. Waits on the display's own map notifications rather than
// polling, so the measurement takes no processor time from the program it measures.
//
//   map_timer TITLE PROGRAM [ARGS...]   prints "MILLISECONDS PEAK_KIB"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Reads the UTF-8 _NET_WM_NAME property, up to 1024 32-bit units, and falls back to the older name
// through XFetchName when that is absent or empty; returns an empty string when neither is set.
std::string window_title(Display* display, Window window)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &left, &data) == Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    // The buffer Xlib handed back is freed whether or not the property had the requested type.
    if (data)
        XFree(data);
    if (title.empty())
    {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain)
        {
            title = plain;
            XFree(plain);
        }
    }
    return title;
}

// Reads the VmHWM line of /proc/PID/status, the peak resident set in kB; stol skips the spaces
// after the label and stops before " kB". Gives 0 when the file or line is missing.
long peak_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: map_timer TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "map_timer: no display\n");
        return 2;
    }
    // SubstructureNotify on the root window delivers a MapNotify for each top-level window; XSync
    // makes the server register this before the fork, so an early map cannot be missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // The clock starts before fork, so the time includes creating the process and exec.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The child's output is discarded so only this program's one line reaches standard output;
        // 127 marks an exec that failed.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const int fd = ConnectionNumber(display);
    double ms = -1;
    while (ms < 0)
    {
        // Drains every queued event before sleeping, stopping at the first window whose title
        // matches exactly.
        while (XPending(display) && ms < 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window_title(display, event.xmap.window) == wanted)
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                               start)
                         .count();
        }
        if (ms >= 0)
            break;
        // Checked without blocking on each pass, so a program that exits without a window ends the
        // wait with status 1 instead of hanging.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            std::fprintf(stderr, "map_timer: %s ended before mapping its window\n", argv[2]);
            return 1;
        }
        // Sleeps until the display connection has data or 100 ms pass, so the loop uses no
        // processor time yet still looks at the child ten times a second.
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 100);
    }
    // Peak memory once the first frame has been drawn.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read before SIGTERM and waitpid, since the /proc entry disappears once the child is reaped.
    const long peak = peak_kib(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld\n", ms, peak);
    return 0;
}
