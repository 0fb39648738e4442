#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace rt::fs {

// Converts between absolute paths and file:// addresses with percent-encoded paths.
class FileUrl {
public:
    static std::string fromPath(const std::filesystem::path& path);   // throws for a relative path
    static std::filesystem::path toPath(std::string_view url);        // throws for anything but a local file URL
    static bool isFileUrl(std::string_view url);
};

}
