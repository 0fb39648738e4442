#pragma once
#include <memory>

#include "rt/net/HttpCallbacks.h"
#include "rt/net/HttpClientOptions.h"
#include "rt/net/HttpRequest.h"
#include "rt/net/RequestHandle.h"

namespace rt::app {
class Application;
class Subscription;
}

namespace rt::net {

namespace detail {
class Transfers;
}

// HTTP GET of text or bytes for the main thread. Requests run while poll() is called, once per
// frame, and their callbacks run inside poll(): a response, or a fault for an HTTP error status,
// a network failure or a time-out. TLS certificates are always verified. A request lives as long
// as its handle; the client's destruction cancels everything without calling back.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client for classes that make requests without being handed one.
    static HttpClient& shared();

    // Queues the request and returns at once; it starts at the next poll.
    [[nodiscard]] RequestHandle get(HttpRequest request, ResultCallback onResult, FaultCallback onFault);

    void poll();
    size_t running() const;
    size_t queued() const;

    // Polls this client on every frame of the application until the subscription ends.
    rt::app::Subscription attachTo(rt::app::Application& application);

private:
    std::shared_ptr<detail::Transfers> _transfers;
};

}
