#include "fakes/fake_http.h"

#include "test_files.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace fake
{
namespace
{
std::string lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void send_all(int fd, const std::string& data)
{
    for (std::size_t done = 0; done < data.size();)
    {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

const char* reason(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

std::string url_decode(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '+')
            out += ' ';
        else if (s[i] == '%' && i + 2 < s.size())
        {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        }
        else
            out += s[i];
    }
    return out;
}

std::string Request::param(const std::string& name) const
{
    for (const std::string* source : {&query, &body})
    {
        std::istringstream in(*source);
        std::string pair;
        while (std::getline(in, pair, '&'))
        {
            const auto eq = pair.find('=');
            if (pair.substr(0, eq) == name)
                return eq == std::string::npos ? "" : url_decode(pair.substr(eq + 1));
        }
    }
    return {};
}

Server::Server(Handler handler) : handler_(std::move(handler))
{
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_fd_, 64) != 0)
        throw std::runtime_error("fake server cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe(wake_) != 0)
        throw std::runtime_error("fake server cannot make a pipe");
    acceptor_ = std::thread([this] { accept_loop(); });
}

Server::~Server()
{
    stopping_ = true;
    (void)!::write(wake_[1], "x", 1);
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : open_fds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return active_ == 0; });
    }
    ::close(listen_fd_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string Server::origin() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<Request> Server::requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void Server::clear_requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

void Server::accept_loop()
{
    while (!stopping_)
    {
        pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN))
            continue;
        const int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        ++accepted_;
        std::lock_guard<std::mutex> lock(mutex_);
        open_fds_.push_back(fd);
        ++active_;
        // Each connection is served on a thread of its own, which closes it when done.
        std::thread(
            [this, fd]
            {
                serve(fd);
                std::lock_guard<std::mutex> done(mutex_);
                open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
                ::close(fd);
                if (--active_ == 0)
                    idle_.notify_all();
            })
            .detach();
    }
}

void Server::serve(int fd)
{
    // One connection may carry several requests, as a client that keeps it open sends them.
    std::string data;
    char buffer[65536];
    for (;;)
    {
        std::size_t header_end;
        while ((header_end = data.find("\r\n\r\n")) == std::string::npos)
        {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        Request request;
        std::istringstream head(data.substr(0, header_end));
        std::string line, target;
        std::getline(head, line);
        std::istringstream(line) >> request.method >> target;
        // A proxy is asked for the whole address: keep its host apart.
        if (target.rfind("http://", 0) == 0)
        {
            const auto slash = target.find('/', 7);
            request.proxied_host = target.substr(7, slash - 7);
            target = slash == std::string::npos ? "/" : target.substr(slash);
        }
        const auto q = target.find('?');
        request.path = target.substr(0, q);
        if (q != std::string::npos)
            request.query = target.substr(q + 1);
        while (std::getline(head, line))
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const auto colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.headers[lower(line.substr(0, colon))] = value;
        }
        std::size_t length = 0;
        if (request.headers.count("content-length"))
            length = std::stoul(request.headers["content-length"]);
        data.erase(0, header_end + 4);
        while (data.size() < length)
        {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        request.body = data.substr(0, length);
        data.erase(0, length);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }

        const Reply reply = handler_(request);
        if (reply.delay_ms > 0)
        {
            pollfd wait{wake_[0], POLLIN, 0};
            ::poll(&wait, 1, reply.delay_ms); // the destructor's wake-up ends the wait early
        }
        if (reply.mode == Reply::Mode::Silent)
        {
            while (::recv(fd, buffer, sizeof buffer, 0) > 0)
            {
            }
            return; // the destructor's shutdown ends the wait
        }
        const bool last =
            reply.mode == Reply::Mode::CutShort || lower(request.headers["connection"]) == "close";
        std::string out =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
            "\r\nContent-Type: " + reply.content_type + "\r\nContent-Length: " +
            std::to_string(reply.body.size() + (reply.mode == Reply::Mode::CutShort ? 1000 : 0)) +
            (last ? "\r\nConnection: close\r\n" : "\r\nConnection: keep-alive\r\n");
        for (const auto& h : reply.headers)
            out += h + "\r\n";
        out += "\r\n" + reply.body;
        send_all(fd, out);
        if (last)
        {
            ::shutdown(fd, SHUT_WR);
            while (::recv(fd, buffer, sizeof buffer, 0) > 0)
            {
            }
            return;
        }
    }
}

int closed_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

std::string fixture(const std::string& relative)
{
    return test::fixture_file(relative.substr(relative.find('/') + 1));
}

} // namespace fake
