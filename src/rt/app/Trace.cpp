#include <cstdio>

#include "rt/app/Application.h"

namespace rt::app {

namespace {

std::function<void(const std::string&)>& traceSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    out += "\\x";
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0xF];
}

// A traced text may come from outside (an address, a reply, a file): a line break in it would
// forge a trace line of its own, and a terminal control would act on whoever reads the trace.
// So every C0 and C1 control and DEL is written as an escape, and each trace is one line.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {   // U+0080 to U+009F in UTF-8
            appendHex(out, next);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}

void trace(const std::string& text) {
    const std::string line = oneLine(text);
    if (traceSink()) {
        traceSink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void setTraceSink(std::function<void(const std::string&)> sink) {
    traceSink() = std::move(sink);
}

}
