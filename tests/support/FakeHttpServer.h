#pragma once
// The packaged HTTP library is built with these features; its classes only match with them on.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace testsupport {

// An HTTP server on 127.0.0.1 with a port of the system's choosing, serving on its own thread
// while a test runs. Add routes to server() before start(); the destructor stops it. Handlers
// that must wait call hold(), which returns when the test calls release() or the server stops.
class FakeHttpServer {
public:
    FakeHttpServer() { _server.set_keep_alive_timeout(1); }
    ~FakeHttpServer() { stop(); }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    httplib::Server& server() { return _server; }

    // Closing a connection then resets it, so a reply that a handler abandons reaches the client
    // as a connection reset. Call before start().
    void resetConnectionsOnClose() {
        _server.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            linger abort{1, 0};
            ::setsockopt(sock, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        });
    }

    void start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) throw std::runtime_error("the fake server cannot listen on 127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }

    void stop() {
        release();
        if (!_thread.joinable()) return;
        // stop() only takes effect once the listening loop runs, which it soon does after start().
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!_server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        _server.stop();
        _thread.join();
    }

    int port() const { return _port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Blocks a handler until release() or stop(), or at most for the bound; true when released.
    bool hold(std::chrono::milliseconds bound) {
        std::unique_lock lock(_mutex);
        return _released.wait_for(lock, bound, [this] { return _isReleased; });
    }

    void release() {
        {
            std::lock_guard lock(_mutex);
            _isReleased = true;
        }
        _released.notify_all();
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = -1;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _isReleased = false;
};

}
