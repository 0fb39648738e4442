#pragma once
#include <string>

namespace rt::net {

// Whether an address given from outside (a site setting) is one the client may ask: an http://
// or https:// address with a host, no control character and nothing else the URL parser refuses.
class WebAddress {
public:
    WebAddress() = delete;

    // "" for a usable address, else what is wrong with it, in words for the trace.
    static std::string problem(const std::string& url);
};

}
