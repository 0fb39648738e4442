#include "support/TestPaths.h"

namespace testpaths {

std::filesystem::path sourceData(const std::string& name) {
    return std::filesystem::path(TEST_SOURCE_DIR) / "data" / name;
}

std::filesystem::path scratchDir(const std::string& name) {
    auto dir = std::filesystem::path(TEST_BINARY_DIR) / "scratch" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}
