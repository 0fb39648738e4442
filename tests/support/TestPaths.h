#pragma once
#include <filesystem>
#include <string>

// Where tests find their committed fixtures and where they may write scratch files.
namespace testpaths {
std::filesystem::path sourceData(const std::string& name);   // tests/data/<name>
std::filesystem::path scratchDir(const std::string& name);    // a fresh, empty folder of this process in the build tree
std::filesystem::path assetDir();   // the game's built assets: $SPIDER_ASSET_DIR, else the build tree's assets/
}
