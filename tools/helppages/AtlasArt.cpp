/*
 * Loads a sheet image and its XML list into memory, then cuts named rectangles out of the sheet on
 * request. Loading checks that each rectangle's numbers parse, so a malformed list fails there and
 * not at a later lookup.
 */
#include "AtlasArt.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "rt/draw/ImageCodec.h"
#include "rt/xml/Document.h"

namespace helppages {

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes a whole decimal integer and nothing else. A missing attribute becomes an empty text and
// throws like a malformed one; "12px" parses as 12 but stops before the end, so the second test
// rejects it.
double number(const rt::xml::Element& e, const char* attribute) {
    const std::string text = e.attribute(attribute).value_or("");
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(std::string("bad ") + attribute + " in the atlas list: \"" + text + "\"");
    return value;
}

}

AtlasArt AtlasArt::load(const std::filesystem::path& folder, const std::string& name) {
    AtlasArt art;
    art._sheet = rt::draw::ImageCodec::loadImage(folder / (name + ".png"));
    const rt::xml::Document list = rt::xml::Document::parse(readText(folder / (name + ".xml")));
    // Regions are keyed by name, so a repeated name keeps the last rectangle listed.
    for (const rt::xml::Element& e : list.root().children("SubTexture"))
        art._regions[e.attribute("name").value_or("")] = {number(e, "x"), number(e, "y"), number(e, "width"),
                                                          number(e, "height")};
    return art;
}

rt::draw::BitmapData AtlasArt::region(const std::string& name) const {
    const auto found = _regions.find(name);
    if (found == _regions.end()) throw std::runtime_error("the atlas holds no " + name);
    const rt::draw::Rectangle& r = found->second;
    rt::draw::BitmapData out(int(r.width), int(r.height), true, 0);
    out.copyPixels(_sheet, r, 0, 0);
    return out;
}

}
