#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::fs {

// A folder on disk that hands out files by name and never lets a name lead outside of it.
// Names are relative paths with "/" between parts; "..", absolute paths and NUL are refused.
class Folder {
public:
    explicit Folder(std::filesystem::path root);

    const std::filesystem::path& root() const { return _root; }

    // Throws std::runtime_error for a name that is empty or would leave the folder.
    std::filesystem::path resolve(std::string_view name) const;
    Folder subfolder(std::string_view name) const;

    void create() const;                                   // with its parents; throws when it cannot
    bool exists(std::string_view name) const;

    // Writes replace the whole file through a temporary file and a rename, creating parent folders.
    void writeText(std::string_view name, std::string_view text) const;
    void writeBytes(std::string_view name, std::span<const uint8_t> bytes) const;

    // Throw std::runtime_error when the file is missing, cannot be read or is no regular file
    // (a FIFO or a device is refused without being opened).
    std::string readText(std::string_view name) const;
    std::vector<uint8_t> readBytes(std::string_view name) const;

    bool remove(std::string_view name) const;              // false when there was nothing to remove
    std::string url(std::string_view name) const;          // file:// address of the named file

private:
    std::filesystem::path _root;
};

}
