/*
 * Replaces, deletes, moves and reads whole files through POSIX calls. A write fills a TempFile in
 * the target's folder, sets its mode, flushes and closes it, renames it over the target and then
 * flushes the folder; that order is what makes the result last. Until keep() is called, leaving by
 * an exception removes the temporary file. A read tests the path, opens it, tests the open
 * descriptor again and reads until end of file. Read problems surface as ReadError with a kind,
 * while fail() builds the plain runtime_error of the other steps.
 */
#include "rt/fs/detail/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::fs::detail {

namespace {

constexpr size_t READ_CHUNK = 64 * 1024;

std::string describe(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(describe(what, path, error));
}

using ReadError = AtomicFile::ReadError;

[[noreturn]] void failRead(const std::filesystem::path& path, int error) {
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist and counts as
    // missing too.
    const bool missing = error == ENOENT || error == ENOTDIR;
    throw ReadError(missing ? ReadError::Kind::Missing : ReadError::Kind::Failed, describe("cannot read", path, error));
}

[[noreturn]] void failTooLarge(const std::filesystem::path& path, size_t maxBytes) {
    throw ReadError(ReadError::Kind::TooLarge, "file over " + std::to_string(maxBytes) + " bytes: " + path.string());
}

// Checked before opening, so that a FIFO or a device is never opened, and again on the open file,
// in case the name was replaced in between.
void checkReadable(const struct stat& info, const std::filesystem::path& path, size_t maxBytes) {
    if (!S_ISREG(info.st_mode)) throw ReadError(ReadError::Kind::NotAFile, "not a regular file: " + path.string());
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) failTooLarge(path, maxBytes);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() { ::close(_fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return _fd; }

private:
    int _fd;
};

// Reads to the end, which may differ from the size the file had when it was opened.
std::vector<uint8_t> readToEnd(int fd, const std::filesystem::path& path, size_t expected, size_t maxBytes) {
    std::vector<uint8_t> bytes;
    bytes.reserve(expected);
    size_t filled = 0;
    for (;;) {
        // Grows by one chunk ahead of each read and is cut back after the loop: a 100-byte file
        // takes 65536 bytes of room, then 65636 for the read that returns 0, and ends at 100.
        bytes.resize(filled + READ_CHUNK);
        const ssize_t n = ::read(fd, bytes.data() + filled, READ_CHUNK);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failRead(path, errno);
        if (n == 0) break;
        filled += static_cast<size_t>(n);
        // The file can grow after the size check, so the limit also holds for what was actually
        // read.
        if (filled > maxBytes) failTooLarge(path, maxBytes);
    }
    bytes.resize(filled);
    return bytes;
}

// Closes a descriptor and, unless released, deletes the temporary file it belongs to.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& folder)
        : _path((folder / (std::string(AtomicFile::TEMP_PREFIX) + "XXXXXX")).string()) {
        // mkstemp() writes the chosen name over the six X characters, so _path names the real file
        // from here on.
        _fd = ::mkstemp(_path.data());
        if (_fd < 0) fail("cannot create a temporary file in", folder, errno);
    }
    ~TempFile() {
        if (_fd >= 0) ::close(_fd);
        if (!_kept) ::unlink(_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return _fd; }
    const std::string& path() const { return _path; }
    void closeFile() {
        const int fd = _fd;
        // Cleared before the close, so the destructor does not close the number again when fail()
        // throws.
        _fd = -1;
        if (::close(fd) != 0) fail("cannot close", _path, errno);
    }
    void keep() { _kept = true; }

private:
    std::string _path;
    int _fd = -1;
    bool _kept = false;
};

void writeAll(int fd, std::span<const uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot write", path, errno);
        // write() may take fewer bytes than offered: of 10 bytes with 4 taken, the next round
        // offers the last 6.
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("cannot open folder", folder, errno);
    const int rc = ::fsync(fd);
    // Saved because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (rc != 0) fail("cannot flush folder", folder, error);
}

}

void AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
    const auto folder = folderOf(path);
    TempFile temp(folder);
    // mkstemp() creates the file for its owner only, so the wanted mode is set before the file
    // appears under its final name.
    if (::fchmod(temp.fd(), mode) != 0) fail("cannot set the mode of", temp.path(), errno);
    writeAll(temp.fd(), bytes, temp.path());
    // Without this flush the rename could reach the disk before the data and leave an empty or
    // partial file after a power loss.
    if (::fsync(temp.fd()) != 0) fail("cannot flush", temp.path(), errno);
    temp.closeFile();
    if (::rename(temp.path().c_str(), path.c_str()) != 0) fail("cannot replace", path, errno);
    temp.keep();
    syncFolder(folder);
}

bool AtomicFile::remove(const std::filesystem::path& path) {
    if (!std::filesystem::remove(path)) return false;
    syncFolder(folderOf(path));
    return true;
}

void AtomicFile::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail("cannot move " + from.string() + " to", to, errno);
    syncFolder(folderOf(to));
    // A move within one folder needs a single flush.
    if (folderOf(to) != folderOf(from)) syncFolder(folderOf(from));
}

std::vector<uint8_t> AtomicFile::read(const std::filesystem::path& path, size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) failRead(path, errno);
    checkReadable(info, path, maxBytes);
    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO took the name after the check
    // above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) failRead(path, errno);
    const Descriptor file(fd);
    if (::fstat(file.fd(), &info) != 0) failRead(path, errno);
    checkReadable(info, path, maxBytes);
    return readToEnd(file.fd(), path, static_cast<size_t>(info.st_size), maxBytes);
}

void AtomicFile::removeLeftovers(const std::filesystem::path& folder) {
    std::error_code ignored;
    // A folder that cannot be opened yields an empty range. The prefix is the only test, so a
    // write in progress there would lose its temporary file too.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().filename().string().starts_with(TEMP_PREFIX)) std::filesystem::remove(entry.path(), ignored);
    }
}

}
