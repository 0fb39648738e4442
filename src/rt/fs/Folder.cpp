/*
 * Turns names into paths under one root folder and runs file operations on the result. Each
 * operation that takes a name passes it through resolve() first, so a refused name throws before
 * the disk is touched. Text calls go through the byte calls, which hand whole files to AtomicFile.
 * The object holds just the root path, so making a Folder creates nothing on disk.
 */
#include "rt/fs/Folder.h"

#include <stdexcept>

#include "rt/fs/detail/AtomicFile.h"
#include "rt/fs/FileUrl.h"

namespace rt::fs {

namespace {

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}

Folder::Folder(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path Folder::resolve(std::string_view name) const {
    if (name.find('\0') != std::string_view::npos) throw std::runtime_error("file name contains a NUL character");
    if (name.empty()) throw std::runtime_error("empty file name");
    const std::filesystem::path relative(name);
    if (relative.has_root_path()) throw std::runtime_error("absolute file name refused: " + std::string(name));
    // Compared part by part, so "a..b" passes while "a/../b" is refused even though it would stay
    // inside.
    for (const auto& part : relative) {
        if (part == "..") throw std::runtime_error("file name leaves its folder: " + std::string(name));
    }
    const auto normal = relative.lexically_normal();
    if (normal.empty() || normal == ".") throw std::runtime_error("file name names no file: " + std::string(name));
    return _root / normal;
}

Folder Folder::subfolder(std::string_view name) const {
    return Folder(resolve(name));
}

void Folder::create() const {
    std::filesystem::create_directories(_root);
}

bool Folder::exists(std::string_view name) const {
    // Errors of the lookup itself count as false, but resolve() still throws for a refused name.
    std::error_code ignored;
    return std::filesystem::exists(resolve(name), ignored);
}

void Folder::writeText(std::string_view name, std::string_view text) const {
    writeBytes(name, asBytes(text));
}

void Folder::writeBytes(std::string_view name, std::span<const uint8_t> bytes) const {
    const auto path = resolve(name);
    // The temporary file is made beside the target, so the parent must exist before the write.
    std::filesystem::create_directories(path.parent_path());
    detail::AtomicFile::write(path, bytes);
}

std::string Folder::readText(std::string_view name) const {
    const auto bytes = readBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Folder::readBytes(std::string_view name) const {
    return detail::AtomicFile::read(resolve(name));
}

bool Folder::remove(std::string_view name) const {
    return detail::AtomicFile::remove(resolve(name));
}

std::string Folder::url(std::string_view name) const {
    // fromPath() throws for a relative path, and the root may be one.
    return FileUrl::fromPath(std::filesystem::absolute(resolve(name)));
}

}
