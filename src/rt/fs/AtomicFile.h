#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <sys/types.h>
#include <vector>

namespace rt::fs {

// Whole-file writes that a crash or a kill cannot leave half done: the bytes go to a temporary file
// in the same folder, are flushed to disk, and the file is renamed over the old one; then the folder
// itself is flushed so the rename survives a power loss. Readers see the old file or the new one.
class AtomicFile {
public:
    static constexpr const char* TEMP_PREFIX = ".tmp-";   // temporary files left by an interrupted write

    // Throws std::runtime_error naming the path when any step fails; the old file is then untouched.
    static void write(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode = 0644);

    // Deletes a file and flushes its folder so the deletion lasts; false when there was no file.
    static bool remove(const std::filesystem::path& path);

    // Reads a whole file; throws std::runtime_error when it is missing or unreadable.
    static std::vector<uint8_t> read(const std::filesystem::path& path);

    // Deletes temporary files that interrupted writes left in a folder.
    static void removeLeftovers(const std::filesystem::path& folder);
};

}
