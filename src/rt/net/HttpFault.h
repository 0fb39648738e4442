#pragma once
#include <string>

namespace rt::net {

// Why a request gave no response: an HTTP error status (400 and above), a network failure
// (no connection, a reset, a bad address, a missing file, a reply too large) or its time-out.
struct HttpFault {
    enum class Kind { Http, Network, Timeout };

    Kind kind = Kind::Network;
    int status = 0;          // the HTTP status for Kind::Http, else 0
    std::string message;     // a short description for traces
};

}
