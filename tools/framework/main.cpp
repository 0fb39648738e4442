// Writes the framework's embedded pictures into the asset folder's "framework" folder: the
// message cursor (mescsr.png) and the miss caption's picture (gameover.png).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "FrameworkArt.h"
#include "rt/draw/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "framework";
        std::filesystem::create_directories(folder);
        rt::draw::ImageCodec::savePng(framework::FrameworkArt::messageCursor(), folder / "mescsr.png");
        rt::draw::ImageCodec::savePng(framework::FrameworkArt::gameOver(), folder / "gameover.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_framework: %s\n", e.what());
        return 1;
    }
    return 0;
}
