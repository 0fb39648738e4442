#include "rt/net/HttpClient.h"

namespace rt::net {

HttpClient::HttpClient(HttpClientOptions options)
    : _transfers(std::make_shared<Transfers>(std::move(options))) {}

HttpClient::~HttpClient() {
    _transfers->close();
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

RequestHandle HttpClient::get(HttpRequest request, Transfers::ResultCallback onResult,
                              Transfers::FaultCallback onFault) {
    const auto id = _transfers->add(std::move(request), std::move(onResult), std::move(onFault));
    return RequestHandle(_transfers, id);
}

void HttpClient::poll() {
    // A callback may destroy this client; the engine stays alive until the poll is over.
    const auto transfers = _transfers;
    transfers->poll();
}

}
