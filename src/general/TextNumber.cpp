#include "general/TextNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool hasHexPrefix(std::string_view s) {
    return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

// Reads hexadecimal digits into a double so that long texts do not overflow; returns the count read.
size_t readHex(std::string_view s, double& out) {
    size_t i = 0;
    out = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9') ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) break;
        out = out * 16 + d;
    }
    return i;
}

double applySign(bool negative, double v) { return negative ? -v : v; }

}

double TextNumber::wholeText(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0;
    bool negative = false;
    std::string_view body = s;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (hasHexPrefix(body)) {
        double v;
        std::string_view digits = body.substr(2);
        if (digits.empty() || readHex(digits, v) != digits.size()) return NaN;
        return applySign(negative, v);
    }
    if (body.empty() || body.front() == '+' || body.front() == '-') return NaN;
    double v;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (ec != std::errc() && ec != std::errc::result_out_of_range) return NaN;
    if (end != body.data() + body.size()) return NaN;
    return applySign(negative, v);
}

double TextNumber::leadingInteger(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    if (hasHexPrefix(s)) {
        if (readHex(s.substr(2), v) > 0) return applySign(negative, v);
        // "0x" with no hex digit after it is the integer 0 followed by other text.
        return applySign(negative, 0);
    }
    size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    if (i == 0) return NaN;
    return applySign(negative, v);
}

int32_t TextNumber::toInt32(double value) {
    return static_cast<int32_t>(toUint32(value));
}

uint32_t TextNumber::toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}
