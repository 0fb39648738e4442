#include "general/Module.h"

std::string Module::trimString(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c != '\n' && c != '\r' && c != '\t') out += c;
    }
    size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}
