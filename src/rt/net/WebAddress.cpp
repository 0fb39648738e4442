/*
 * Runs the plain text checks before libcurl's parser and returns the first problem found, without
 * any network access.
 */
#include "rt/net/WebAddress.h"

#include <algorithm>
#include <cstddef>
#include <curl/curl.h>

namespace rt::net {

namespace {

bool isControl(char c) {
    // Where char is signed, bytes from 0x80 up would be negative, pass as below 0x20 and get UTF-8
    // text refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}

std::string WebAddress::problem(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) return "is not an http(s) address";
    if (std::any_of(url.begin(), url.end(), isControl)) return "holds a control character";
    // The URL parser takes "http:///name/" as the host "name"; an empty authority is no host.
    const size_t authority = url.find("://") + 3;
    if (authority == url.size() || url[authority] == '/') return "has no host";
    CURLU* parsed = curl_url();
    if (!parsed) return "cannot be read";
    const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    curl_url_cleanup(parsed);
    if (code == CURLUE_OK) return "";
    if (code == CURLUE_NO_HOST) return "has no host";
    return std::string("is not a usable address (") + curl_url_strerror(code) + ")";
}

}
