// Writes the game's two texture atlases into the asset folder: texture_s (small screens) and
// texture_m (large screens), each a PNG sheet with its SubTexture list, and beside them a contact
// sheet of each, contact_texture_s.png and contact_texture_m.png, for looking the art over.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "AtlasCatalog.h"
#include "AtlasWriter.h"
#include "ContactSheet.h"
#include "rt/draw/ImageCodec.h"

namespace {

void writeAtlas(const atlas::AtlasMetrics& metrics, const std::filesystem::path& folder, int contactWidth) {
    atlas::RegionList regions = atlas::AtlasCatalog::paint(metrics);
    atlas::AtlasWriter::write(regions, folder, metrics.name);
    rt::draw::ImageCodec::savePng(atlas::ContactSheet::render(regions, contactWidth),
                                  folder / ("contact_" + metrics.name + ".png"));
}

}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        writeAtlas(atlas::AtlasMetrics::small(), folder, 1400);
        writeAtlas(atlas::AtlasMetrics::large(), folder, 2000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_atlas: %s\n", e.what());
        return 1;
    }
    return 0;
}
