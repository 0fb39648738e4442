#include "support/TestPaths.h"

#include <unistd.h>

#include <cstdlib>

namespace testpaths {

std::filesystem::path sourceData(const std::string& name) {
    return std::filesystem::path(TEST_SOURCE_DIR) / "data" / name;
}

// ctest runs every test case as a process of its own, several at once, so a folder is only
// fresh and private if the process id is part of its name.
std::filesystem::path scratchDir(const std::string& name) {
    auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// ctest names the build's asset folder in SPIDER_ASSET_DIR, which a test may point elsewhere; as
// in the game, an empty value counts as none.
std::filesystem::path assetDir() {
    if (const char* dir = std::getenv("SPIDER_ASSET_DIR"); dir && *dir) return dir;
    return SPIDER_ASSET_DIR;
}

}
