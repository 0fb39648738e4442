#include "support/TestPaths.h"

#include <unistd.h>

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

}
