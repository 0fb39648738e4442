// Writes the table's wallpapers: for each number NN from 00 to 62 the tile
// spidersolitaire/bgNN.png and the picker's thumbnail spidersolitaire/bgNN.jpg, and a contact
// sheet of all thumbnails, contact_wallpapers.png, for looking them over.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "ContactSheet.h"
#include "JpegWriter.h"
#include "WallpaperCatalog.h"
#include "rt/draw/ImageCodec.h"

namespace {

std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

constexpr int THUMBNAIL_SIZE = 100;
// The thumbnail shows a little more than one period, so the picker hints at the repeat.
constexpr int THUMBNAIL_SHOWN = 160;

void writeAll(const std::filesystem::path& assets) {
    using namespace wallpapers;
    auto folder = assets / "spidersolitaire";
    std::filesystem::create_directories(folder);
    ContactSheet sheet(9, THUMBNAIL_SIZE);
    for (int n = 0; n < WallpaperCatalog::COUNT; ++n) {
        PeriodicCanvas canvas = WallpaperCatalog::paint(n);
        auto name = "bg" + twoDigits(n);
        rt::draw::ImageCodec::savePng(canvas.tile(), folder / (name + ".png"));
        auto thumbnail = canvas.thumbnail(THUMBNAIL_SIZE, THUMBNAIL_SHOWN);
        JpegWriter::save(thumbnail, folder / (name + ".jpg"));
        sheet.add(thumbnail, twoDigits(n));
    }
    rt::draw::ImageCodec::savePng(sheet.render(), assets / "contact_wallpapers.png");
}

}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    try {
        writeAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_wallpapers: %s\n", e.what());
        return 1;
    }
    return 0;
}
