// Fuzz target for the background builder: the input is a background description, built into a
// base with pictures that never arrive. Refusals are std::runtime_error; anything else (a crash,
// a huge picture or tile count) is a bug. The base must be released again by clearing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FlipAnimeFactory.h"
#include "rt/app/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::app::setTraceSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    FlipAnimeFactory::descriptionSource = [&text](const std::string&) { return std::optional<std::string>(text); };
    auto base = std::make_shared<rt::gpu::Sprite>();
    try {
        FlipAnimeFactory::createBG(base, "fuzz");
    } catch (const std::runtime_error&) {
    }
    if (base->numChildren() > 64 * FlipAnimeFactory::MAX_TILES) __builtin_trap();
    FlipAnimeFactory::clear(true);
    if (FlipAnimeFactory::BGLoadingCount() != 0) __builtin_trap();
    base->dispose();
    return 0;
}
