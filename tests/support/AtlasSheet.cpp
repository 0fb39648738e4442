/*
 * Reads a texture atlas, a PNG sheet with an XML list of named regions, and cuts single regions
 * out of it for tests to compare.
 */
#include "support/AtlasSheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "rt/draw/ImageCodec.h"
#include "rt/xml/Document.h"
#include "support/TestPaths.h"

namespace testsupport {

AtlasSheet AtlasSheet::load(const std::string& name) {
    const auto base = testpaths::assetDir() / name;
    AtlasSheet atlas;
    atlas.sheet = rt::draw::ImageCodec::loadImage(base.string() + ".png");
    std::ifstream file(base.string() + ".xml", std::ios::binary);
    EXPECT_TRUE(file) << base << ".xml";
    std::stringstream text;
    text << file.rdbuf();
    const rt::xml::Document doc = rt::xml::Document::parse(text.str());
    for (const rt::xml::Element& e : doc.root().children("SubTexture")) {
        // A missing attribute becomes an empty string, on which std::stoi throws, so an incomplete
        // entry ends the load.
        auto number = [&](const char* attribute) { return std::stoi(e.attribute(attribute).value_or("")); };
        const std::string region = e.attribute("name").value_or("");
        // Must come before the assignment below, which adds the name; for a repeated name the last
        // rectangle wins.
        if (atlas.regions.count(region)) atlas.listedTwice.push_back(region);
        atlas.regions[region] = {number("x"), number("y"), number("width"), number("height")};
    }
    return atlas;
}

rt::draw::BitmapData AtlasSheet::cut(const std::string& name) const {
    const Region& r = regions.at(name);
    // Starts fully transparent at the region's own size, with the region's corner moved to 0, 0.
    rt::draw::BitmapData out(r.width, r.height, true, 0);
    out.copyPixels(sheet, {double(r.x), double(r.y), double(r.width), double(r.height)}, 0, 0);
    return out;
}

}
