#pragma once
// A tiny HTTP server on 127.0.0.1 for the desktop backends' tests. One connection at a
// time; the handler decides how each request is answered: a plain response, a body that
// never ends, no answer at all, or a reset connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rl::test {

class LoopbackServer {
  public:
    class Connection {
      public:
        Connection(int fd, std::string path, const std::atomic<bool>& stop)
            : fd_(fd), path_(std::move(path)), stop_(stop) {}
        const std::string& path() const { return path_; }

        void respond(int status, const std::string& body, const std::string& headers = "") {
            send("HTTP/1.1 " + std::to_string(status) +
                 " Status\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\nConnection: close\r\n" + headers + "\r\n" + body);
        }
        // Headers that promise `declared` bytes, then as much of them as the client takes.
        void promise(std::size_t declared) {
            send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(declared) +
                 "\r\nConnection: close\r\n\r\n");
            stream(declared);
        }
        // A body without a length, `bytes` long, sent until the client stops reading.
        void stream(std::size_t bytes, bool withHeaders = false) {
            if (withHeaders) send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            std::string chunk(64 * 1024, 'x');
            for (std::size_t sent = 0; sent < bytes && !stop_;) {
                std::size_t n = std::min(chunk.size(), bytes - sent);
                if (!send(chunk.substr(0, n))) return;
                sent += n;
            }
        }
        // Says nothing until the client gives up (or the server stops).
        void hang() {
            char buffer[256];
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(fd_, buffer, sizeof buffer, 0) <= 0) return;
            }
        }
        // Closes with a TCP reset instead of an orderly close.
        void reset() {
            linger l{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }

      private:
        bool send(const std::string& data) {
            std::size_t done = 0;
            while (done < data.size()) {
                ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
                if (n <= 0) return false;
                done += static_cast<std::size_t>(n);
            }
            return true;
        }
        int fd_;
        std::string path_;
        const std::atomic<bool>& stop_;
    };
    using Handler = std::function<void(Connection&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listen_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

  private:
    void run() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string path = readRequest(fd);
            {
                std::lock_guard lock(mutex_);
                paths_.push_back(path);
            }
            Connection connection(fd, path, stop_);
            handler_(connection);
            ::close(fd);
        }
    }
    // The path of the request line; the headers are read and dropped.
    std::string readRequest(int fd) {
        std::string request;
        char buffer[1024];
        while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t start = request.find(' ');
        std::size_t end = request.find(' ', start + 1);
        if (start == std::string::npos || end == std::string::npos) return "";
        return request.substr(start + 1, end - start - 1);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

}  // namespace rl::test
