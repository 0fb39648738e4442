/*
 * Converts between absolute paths and file URLs purely as text, without touching the disk.
 * fromPath normalizes the path and escapes it byte by byte; toPath checks the scheme, strips the
 * host and any query or fragment, then decodes the rest. Malformed input throws
 * std::runtime_error.
 */
#include "rt/fs/FileUrl.h"

#include <cctype>
#include <stdexcept>

namespace rt::fs {

namespace {

constexpr std::string_view SCHEME = "file://";
constexpr std::string_view LOCALHOST = "localhost";

bool keepsAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie within the text, so "%41" decodes to "A" while "%4" at the end is
        // refused.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0) throw std::runtime_error("bad percent escape in file URL: " + std::string(text));
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}

std::string FileUrl::fromPath(const std::filesystem::path& path) {
    if (!path.is_absolute()) throw std::runtime_error("a file URL needs an absolute path: " + path.string());
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string url(SCHEME);
    // The bytes are taken as unsigned so that the shift gives an index from 0 to 15. A space
    // becomes "%20" and a two-byte UTF-8 letter becomes two escapes. Normalizing turns "/a/../b"
    // into "/b" without resolving links.
    for (const unsigned char c : path.lexically_normal().string()) {
        if (keepsAsIs(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 0xF];
        }
    }
    return url;
}

std::filesystem::path FileUrl::toPath(std::string_view url) {
    if (!isFileUrl(url)) throw std::runtime_error("not a file URL: " + std::string(url));
    auto rest = url.substr(SCHEME.size());
    if (rest.starts_with(LOCALHOST)) rest.remove_prefix(LOCALHOST.size());
    // With the host removed the path must begin here, which also rejects names that merely start
    // with "localhost".
    if (!rest.starts_with('/')) throw std::runtime_error("file URL names another host: " + std::string(url));
    // The cut comes before decoding, so an escaped "%3F" or "%23" stays part of the file name:
    // "/a%3Fb?x" gives "/a?b".
    rest = rest.substr(0, rest.find_first_of("?#"));
    const auto path = percentDecode(rest);
    // Checked after decoding because "%00" produces the NUL, where system calls would end the path
    // early.
    if (path.find('\0') != std::string::npos) throw std::runtime_error("file URL contains a NUL character");
    return std::filesystem::path(path);
}

bool FileUrl::isFileUrl(std::string_view url) {
    if (url.size() < SCHEME.size()) return false;
    for (size_t i = 0; i < SCHEME.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    }
    return true;
}

}
