/*
 * Replaces, deletes and reads whole files so that changes last through a crash. write fills a
 * TempFile beside the target, flushes and closes it, renames it over the target and then flushes
 * the folder. Until keep is called, leaving the scope by an exception deletes the temporary file.
 * Those that a killed process leaves behind are found by their shared prefix in removeLeftovers.
 */
#include "rt/fs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::fs {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Closes a descriptor and, unless released, deletes the temporary file it belongs to.
class TempFile {
public:
    // mkstemp replaces the X's in _path itself, so the member afterwards holds the real name. If
    // it fails the destructor does not run, and there is nothing to clean up.
    explicit TempFile(const std::filesystem::path& folder)
        : _path((folder / (std::string(AtomicFile::TEMP_PREFIX) + "XXXXXX")).string()) {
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
        // Cleared before the close, so the destructor does not close the same descriptor again
        // when this throws.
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
        // write may accept only part of the data, so the loop goes on with the rest until nothing
        // is left.
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("cannot open folder", folder, errno);
    const int rc = ::fsync(fd);
    // Saved at once because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (rc != 0) fail("cannot flush folder", folder, error);
}

}

void AtomicFile::write(const std::filesystem::path& path, std::span<const uint8_t> bytes, mode_t mode) {
    // A bare file name has no parent, and the folder must still be named to create the temporary
    // file and to flush it.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    TempFile temp(folder);
    // mkstemp creates the file for its owner only. fchmod sets the requested mode exactly,
    // unaffected by the umask.
    if (::fchmod(temp.fd(), mode) != 0) fail("cannot set the mode of", temp.path(), errno);
    writeAll(temp.fd(), bytes, temp.path());
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on an incomplete file.
    if (::fsync(temp.fd()) != 0) fail("cannot flush", temp.path(), errno);
    temp.closeFile();
    if (::rename(temp.path().c_str(), path.c_str()) != 0) fail("cannot replace", path, errno);
    temp.keep();
    syncFolder(folder);
}

bool AtomicFile::remove(const std::filesystem::path& path) {
    if (!std::filesystem::remove(path)) return false;
    syncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return true;
}

std::vector<uint8_t> AtomicFile::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // On Linux a directory can be opened like a file, so it is refused explicitly.
    if (!in || std::filesystem::is_directory(path)) throw std::runtime_error("cannot open " + path.string());
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Call this only while no write is under way in the folder, since live temporary files carry the
// same prefix. A missing folder is simply treated as empty.
void AtomicFile::removeLeftovers(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().filename().string().starts_with(TEMP_PREFIX)) std::filesystem::remove(entry.path(), ignored);
    }
}

}
