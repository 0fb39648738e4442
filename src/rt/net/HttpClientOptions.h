#pragma once
#include <chrono>
#include <cstddef>
#include <string>

namespace rt::net {

// Limits and identity of an HttpClient.
struct HttpClientOptions {
    static constexpr const char* DEFAULT_USER_AGENT = "Spider/" SPIDER_APP_VERSION " (com.quorvane.spider; Linux)";

    size_t maxRunning = 6;                   // requests on the wire at once; the rest wait their turn
    long maxRedirects = 5;
    // The time-out of a request that names none: a silent server must never hold a load forever.
    std::chrono::milliseconds defaultTimeout = std::chrono::seconds(10);
    size_t maxBodyBytes = 64 * 1024 * 1024;  // a longer reply is a network fault
    std::string userAgent = DEFAULT_USER_AGENT;
};

}
