#include <cstdio>

#include "rt/app/Application.h"

namespace rt::app {

namespace {

std::function<void(const std::string&)>& traceSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}

void trace(const std::string& text) {
    if (traceSink()) {
        traceSink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void setTraceSink(std::function<void(const std::string&)> sink) {
    traceSink() = std::move(sink);
}

}
