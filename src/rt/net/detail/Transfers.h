#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "rt/net/HttpCallbacks.h"
#include "rt/net/HttpClientOptions.h"
#include "rt/net/HttpRequest.h"

typedef void CURLM;

namespace rt::net::detail {

// The engine behind HttpClient: a queue of requests, a libcurl multi handle that runs at most
// maxRunning of them, and the finished ones waiting for their callbacks. Everything happens in
// poll(), on the thread that owns the frame; libcurl never calls back on its own.
class Transfers {
public:
    explicit Transfers(HttpClientOptions options);
    ~Transfers();
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    uint64_t add(HttpRequest request, ResultCallback onResult, FaultCallback onFault);
    void cancel(uint64_t id);
    bool pending(uint64_t id) const;

    // Starts waiting requests, moves data, then calls the callbacks of the finished ones.
    void poll();
    void close();   // drops every request without calling back; later calls do nothing

    size_t running() const { return _running.size(); }
    size_t queued() const { return _queued.size(); }
    // Nothing running, waiting or left to deliver: a poll has nothing to do.
    bool idle() const { return _running.empty() && _queued.empty() && _finished.empty(); }

private:
    struct Transfer;
    using Clock = std::chrono::steady_clock;

    void expireQueued(Clock::time_point now);
    void startQueued(Clock::time_point now);
    void start(std::unique_ptr<Transfer> transfer, Clock::time_point now);
    void configure(Transfer& transfer, Clock::time_point now) const;
    void collectDone();
    void settle(std::unique_ptr<Transfer> transfer, int result);
    void deliverFinished();
    void finish(std::unique_ptr<Transfer> transfer, std::optional<HttpResponse> response, HttpFault fault);
    void release(Transfer& transfer);
    static size_t appendBody(char* data, size_t size, size_t count, void* transfer);

    HttpClientOptions _options;
    CURLM* _multi = nullptr;
    uint64_t _nextId = 1;
    bool _closed = false;
    bool _polling = false;
    std::deque<std::unique_ptr<Transfer>> _queued;
    std::vector<std::unique_ptr<Transfer>> _running;
    std::deque<std::unique_ptr<Transfer>> _finished;
};

}
