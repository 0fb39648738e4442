#pragma once
#include <filesystem>
#include <string>

namespace rt::fs {

// The read-only folder of the application's own art, sounds and texts: "assets" beside the
// executable, unless SPIDER_ASSET_DIR in the environment names another (tests, tools).
class AssetFolder {
public:
    static std::filesystem::path path();
    static std::filesystem::path file(const std::string& name) { return path() / name; }
};

}
