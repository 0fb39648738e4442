#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace rt::net {

// A GET of an http://, https:// or file:// address. The time-out counts from the moment the
// request is made, so time spent waiting for a free slot counts too.
struct HttpRequest {
    std::string url;
    std::optional<std::chrono::milliseconds> timeout;   // none: the client's default time-out
};

}
