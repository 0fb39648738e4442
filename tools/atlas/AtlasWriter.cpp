/*
 * Turns a list of painted regions into a sheet picture and an XML index of where each region lies.
 * Sizes go to the packer in list order, and its places are read back by the same index, which ties
 * a name to its rectangle.
 */
#include "AtlasWriter.h"

#include <fstream>
#include <stdexcept>

#include "ShelfPacker.h"
#include "rt/draw/ImageCodec.h"
#include "rt/xml/Document.h"

namespace atlas {

void AtlasWriter::write(const RegionList& regions, const std::filesystem::path& folder, const std::string& name) {
    std::vector<ShelfPacker::Size> sizes;
    for (const auto& r : regions.regions()) sizes.push_back({r.picture.width(), r.picture.height()});
    // The layout comes first because the sheet can only be created once its full size is known.
    ShelfPacker::Layout layout = ShelfPacker::pack(sizes);

    rt::draw::BitmapData sheet(layout.sheetWidth, layout.sheetHeight, true, 0);
    rt::xml::Document doc("TextureAtlas");
    doc.root().setAttribute("imagePath", name + ".png");
    for (size_t i = 0; i < regions.regions().size(); ++i) {
        const auto& r = regions.regions()[i];
        const auto& p = layout.places[i];
        sheet.copyPixels(r.picture, r.picture.rect(), p.x, p.y);
        doc.root()
            .appendChild("SubTexture")
            .setAttribute("name", r.name)
            .setAttribute("x", std::to_string(p.x))
            .setAttribute("y", std::to_string(p.y))
            .setAttribute("width", std::to_string(r.picture.width()))
            .setAttribute("height", std::to_string(r.picture.height()));
    }
    rt::draw::ImageCodec::savePng(sheet, folder / (name + ".png"));
    std::ofstream xml(folder / (name + ".xml"), std::ios::binary);
    xml << doc.toString() << '\n';
    // A failed open, write or flush all leave the stream in a failed state, so this one test
    // covers them. By then the picture has already been saved.
    if (!xml.flush()) throw std::runtime_error("cannot write " + (folder / (name + ".xml")).string());
}

}
