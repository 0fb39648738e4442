// Writes the framework's embedded pictures into the asset folder's "framework" folder: the
// message cursor (mescsr.png), the miss caption's picture (gameover.png), and the count-down
// board's time label (time.png) and white and red digit strips (timenum*.png).
#include <cstdio>
#include <exception>
#include <filesystem>

#include "BoardArt.h"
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
        using framework::BoardArt;
        rt::draw::ImageCodec::savePng(BoardArt::timeLabel(), folder / "time.png");
        rt::draw::ImageCodec::savePng(BoardArt::digitStrip(16, 22, 0xFFFFFF), folder / "timenum.png");
        rt::draw::ImageCodec::savePng(BoardArt::digitStrip(14, 20, 0xFFFFFF), folder / "timenum_s.png");
        rt::draw::ImageCodec::savePng(BoardArt::digitStrip(16, 22, 0xFF3B30), folder / "timenum_r.png");
        rt::draw::ImageCodec::savePng(BoardArt::digitStrip(14, 20, 0xFF3B30), folder / "timenum_sr.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_framework: %s\n", e.what());
        return 1;
    }
    return 0;
}
