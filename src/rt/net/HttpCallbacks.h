#pragma once
#include <functional>

#include "rt/net/HttpFault.h"
#include "rt/net/HttpResponse.h"

namespace rt::net {

// What a request calls when it ends: exactly one of the two, once, inside the client's poll.
using ResultCallback = std::function<void(const HttpResponse&)>;
using FaultCallback = std::function<void(const HttpFault&)>;

}
