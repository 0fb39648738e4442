#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt::net {

// A completed transfer: the status (0 for a local file), the body and the address it came from
// after any redirects.
struct HttpResponse {
    int status = 0;
    std::vector<uint8_t> bytes;
    std::string url;

    std::string text() const { return std::string(bytes.begin(), bytes.end()); }   // the body as UTF-8 text
};

}
