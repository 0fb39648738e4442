// Draws the pictures of the help pages into help/: close.png, suit0.png to suit3.png,
// joker.png, and the table picture in each language, help_en.png and help_ja.png, which the
// game writes out as help.png beside the page of that language.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "HelpPictures.h"
#include "rt/draw/ImageCodec.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    try {
        using helppages::HelpPictures;
        using rt::draw::ImageCodec;
        auto folder = std::filesystem::path(argv[1]) / "help";
        std::filesystem::create_directories(folder);
        ImageCodec::savePng(HelpPictures::close(), folder / "close.png");
        for (int mark = 0; mark < 4; ++mark)
            ImageCodec::savePng(HelpPictures::suit(mark), folder / ("suit" + std::to_string(mark) + ".png"));
        ImageCodec::savePng(HelpPictures::joker(), folder / "joker.png");
        for (const auto& texts : {helppages::HelpTexts::english(), helppages::HelpTexts::japanese()})
            ImageCodec::savePng(HelpPictures::overview(texts), folder / ("help_" + texts.language + ".png"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_helppages: %s\n", e.what());
        return 1;
    }
    return 0;
}
