/*
 * Puts one Transfers engine behind the client. Handles and frame subscriptions refer to it weakly,
 * so neither keeps it running once the client is gone.
 */
#include "rt/net/HttpClient.h"

#include "rt/app/Application.h"
#include "rt/net/detail/Transfers.h"

namespace rt::net {

HttpClient::HttpClient(HttpClientOptions options)
    : _transfers(std::make_shared<detail::Transfers>(std::move(options))) {}

HttpClient::~HttpClient() {
    // Dropping the pointer is not enough: when a callback destroys the client, poll() still holds
    // the engine, and closing it stops the callbacks that remain.
    _transfers->close();
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

RequestHandle HttpClient::get(HttpRequest request, ResultCallback onResult, FaultCallback onFault) {
    const auto id = _transfers->add(std::move(request), std::move(onResult), std::move(onFault));
    return RequestHandle(_transfers, id);
}

void HttpClient::poll() {
    // A callback may destroy this client; the engine stays alive until the poll is over.
    const auto transfers = _transfers;
    transfers->poll();
}

size_t HttpClient::running() const { return _transfers->running(); }

size_t HttpClient::queued() const { return _transfers->queued(); }

rt::app::Subscription HttpClient::attachTo(rt::app::Application& application) {
    // The subscription may outlive the client; its frames then do nothing.
    return application.onEnterFrame([transfers = std::weak_ptr<detail::Transfers>(_transfers)](int) {
        if (auto alive = transfers.lock()) alive->poll();
    });
}

}
