// Draws the pictures of the help pages into help/: close.png, suit0.png to suit3.png,
// joker.png, and the table picture in each language, help_en.png and help_ja.png, which the
// game writes out as help.png beside the page of that language. The art comes from the atlases
// texture_s and texture_m that the atlas tool has written into the same asset folder.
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
        using helppages::AtlasArt;
        using helppages::HelpPictures;
        using rt::draw::ImageCodec;
        const std::filesystem::path assets = argv[1];
        const AtlasArt small = AtlasArt::load(assets, "texture_s");
        const AtlasArt large = AtlasArt::load(assets, "texture_m");
        const HelpPictures pictures(small, large);
        auto folder = assets / "help";
        std::filesystem::create_directories(folder);
        ImageCodec::savePng(HelpPictures::close(), folder / "close.png");
        for (int mark = 0; mark < 4; ++mark)
            ImageCodec::savePng(pictures.suit(mark), folder / ("suit" + std::to_string(mark) + ".png"));
        ImageCodec::savePng(pictures.joker(), folder / "joker.png");
        for (const auto& texts : {helppages::HelpTexts::english(), helppages::HelpTexts::japanese()})
            ImageCodec::savePng(pictures.overview(texts), folder / ("help_" + texts.language + ".png"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_helppages: %s\n", e.what());
        return 1;
    }
    return 0;
}
