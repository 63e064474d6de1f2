#pragma once
/// A small HTTP/1.1 server on 127.0.0.1 for the tests: each connection is answered by a
/// handler on its own thread, and can also be left unanswered or cut short.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake
{

struct Request
{
    std::string method;
    std::string path;                           ///< without the query
    std::string query;                          ///< after "?", still percent-encoded
    std::map<std::string, std::string> headers; ///< names in lower case
    std::string body;
    /// The host of an address asked in full, as of a proxy; empty for a plain request.
    std::string proxied_host;

    /// A decoded parameter of the query or of a form body, empty when absent.
    std::string param(const std::string& name) const;
};

struct Reply
{
    enum class Mode
    {
        Normal,
        Silent,  ///< accept, read the request and never answer
        CutShort ///< announce a longer body than is sent, then close
    };
    Reply() = default;
    Reply(int status_, std::string type, std::string body_, Mode mode_ = Mode::Normal,
          std::vector<std::string> headers_ = {})
        : status(status_), content_type(std::move(type)), body(std::move(body_)), mode(mode_),
          headers(std::move(headers_))
    {
    }
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::string body;
    Mode mode = Mode::Normal;
    std::vector<std::string> headers; ///< further header lines ("Set-Cookie: a=b")
    int delay_ms = 0;                 ///< waits this long before answering
};

using Handler = std::function<Reply(const Request&)>;

class Server
{
public:
    explicit Server(Handler handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// "http://127.0.0.1:<port>"
    std::string origin() const;
    int port() const { return port_; }
    std::vector<Request> requests() const;
    /// Connections accepted so far (a client that keeps one open asks on it again).
    int accepted() const { return accepted_; }
    void clear_requests();

private:
    void accept_loop();
    void serve(int fd);

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<int> open_fds_;
    int active_ = 0; ///< connections being served, under mutex_
    std::condition_variable idle_;
    std::vector<Request> requests_;
};

/// A loopback port on which nothing listens.
int closed_port();

/// Percent-decoding of a query or form value ("+" is a blank).
std::string url_decode(const std::string& s);

/// The content of a fixture file under tests/fixtures.
std::string fixture(const std::string& relative);

} // namespace fake
