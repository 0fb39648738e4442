#include "rt/draw/Prefetch.h"

#include <future>
#include <map>
#include <mutex>

#include "rt/draw/ImageCodec.h"
#include "rt/draw/detail/FontRegistry.h"

namespace rt::draw {

namespace {

std::mutex& imagesLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::filesystem::path, std::future<BitmapData>>& images() {
    static std::map<std::filesystem::path, std::future<BitmapData>> pending;
    return pending;
}

// Kept to the end of the run, so that a program leaving early still waits for the worker.
std::future<void>& fontWork() {
    static std::future<void> work;
    return work;
}

}

void Prefetch::fonts() {
    if (fontWork().valid()) return;
    // A registry that fails here is built again, and fails again, at its first use.
    fontWork() = std::async(std::launch::async, [] {
        try {
            detail::FontRegistry::instance();
        } catch (...) {
        }
    });
}

void Prefetch::image(const std::filesystem::path& path) {
    auto work = std::async(std::launch::async, [path] { return ImageCodec::decodeFile(path); });
    std::lock_guard guard(imagesLock());
    images()[path] = std::move(work);
}

std::optional<BitmapData> Prefetch::takeImage(const std::filesystem::path& path) {
    std::future<BitmapData> work;
    {
        std::lock_guard guard(imagesLock());
        auto it = images().find(path);
        if (it == images().end()) return std::nullopt;
        work = std::move(it->second);
        images().erase(it);
    }
    return work.get();
}

}
