#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace rt::net {

// A GET of an http://, https:// or file:// address. The time-out counts from the moment the
// request is made, so time spent waiting for a free slot counts too.
struct HttpRequest {
    std::string url;
    std::optional<std::chrono::milliseconds> timeout;   // none: the client's default time-out
    // The longest body this request takes, below the client's own limit; a longer one is a
    // network fault, and the transfer stops as soon as it is known to be longer.
    std::optional<size_t> maxBodyBytes = std::nullopt;
};

}
