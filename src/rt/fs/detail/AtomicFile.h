#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rt::fs::detail {

// Whole-file writes that a crash or a kill cannot leave half done: the bytes go to a temporary file
// in the same folder, are flushed to disk, and the file is renamed over the old one; then the folder
// itself is flushed so the rename survives a power loss. Readers see the old file or the new one.
class AtomicFile {
public:
    static constexpr const char* TEMP_PREFIX = ".tmp-";   // temporary files left by an interrupted write
    static constexpr size_t NO_LIMIT = std::numeric_limits<size_t>::max();

    // Why a read gave no bytes. NotAFile and TooLarge name files that were there but are not what a
    // whole-file read takes; Failed is the system refusing or failing the read itself.
    class ReadError : public std::runtime_error {
    public:
        enum class Kind { Missing, NotAFile, TooLarge, Failed };
        ReadError(Kind kind, const std::string& what) : std::runtime_error(what), _kind(kind) {}
        Kind kind() const { return _kind; }

    private:
        Kind _kind;
    };

    // Throws std::runtime_error naming the path when any step fails; the old file is then untouched.
    static void write(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode = 0644);

    // Deletes a file and flushes its folder so the deletion lasts; false when there was no file.
    static bool remove(const std::filesystem::path& path);

    // Moves a file to another name, flushing both folders; throws std::runtime_error when it cannot.
    static void move(const std::filesystem::path& from, const std::filesystem::path& to);

    // Reads a whole regular file of at most maxBytes. A FIFO, device or folder in its place is
    // refused without waiting on it. Throws ReadError.
    static std::vector<uint8_t> read(const std::filesystem::path& path, size_t maxBytes = NO_LIMIT);

    // Deletes temporary files that interrupted writes left in a folder.
    static void removeLeftovers(const std::filesystem::path& folder);
};

}
