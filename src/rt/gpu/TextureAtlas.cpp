/*
 * Turns an XML list of named rectangles into textures that share one parent picture. Construction
 * parses the whole list into a map sorted by name, and a bad entry throws, so no half-read atlas
 * is handed out. The region textures are made later, at the first getTexture for a name, and kept
 * in the map entry; getTextures goes through getTexture and so fills the same entries.
 */
#include "rt/gpu/TextureAtlas.h"
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <pugixml.hpp>
#include "rt/gpu/Texture.h"

namespace rt::gpu {

namespace {

// Locale-free: a whole attribute as a number, or the error names the region and the attribute.
double readNumber(const pugi::xml_node& node, const char* attribute, const std::string& name, bool required) {
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        if (required) throw std::runtime_error("texture atlas SubTexture \"" + name + "\" has no " + attribute);
        return 0;
    }
    std::string_view text = a.value();
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops at the first character it can't use and still
    // reports success, so "12px" would pass as 12. An attribute that is present but empty fails
    // too, even an optional one.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("texture atlas SubTexture \"" + name + "\" has a bad " + attribute + " \"" + std::string(text) + "\"");
    return value;
}

}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xml) : _texture(std::move(texture)) {
    if (!_texture) throw std::invalid_argument("a texture atlas needs a texture");
    parse(xml);
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromFiles(const std::filesystem::path& png, const std::filesystem::path& xml) {
    std::ifstream in(xml, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read texture atlas XML " + xml.string());
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<TextureAtlas>(Texture::fromPngFile(png), text.str());
}

std::shared_ptr<TextureAtlas> TextureAtlas::fromBytes(std::span<const uint8_t> png, const std::string& xml) {
    return std::make_shared<TextureAtlas>(Texture::fromPngBytes(png), xml);
}

void TextureAtlas::parse(const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) throw std::runtime_error(std::string("texture atlas XML is malformed: ") + result.description());
    pugi::xpath_node_set list = doc.select_nodes("//SubTexture");
    if (list.empty()) throw std::runtime_error("texture atlas XML lists no SubTexture");
    for (const pugi::xpath_node& item : list) {
        pugi::xml_node node = item.node();
        std::string name = node.attribute("name").value();
        if (name.empty()) throw std::runtime_error("texture atlas SubTexture without a name");
        Rectangle region{readNumber(node, "x", name, false), readNumber(node, "y", name, false),
                         readNumber(node, "width", name, true), readNumber(node, "height", name, true)};
        if (region.isEmpty()) throw std::runtime_error("texture atlas SubTexture \"" + name + "\" is empty");
        addRegion(name, region);
    }
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) return nullptr;
    Entry& entry = it->second;
    // fromTexture throws when nothing of the region lies inside the parent, so such a region shows
    // up here and not while parsing.
    if (!entry.texture) entry.texture = Texture::fromTexture(_texture, entry.region);
    return entry.texture;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& name : getNames(prefix)) out.push_back(getTexture(name));
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // Names sharing a prefix lie next to each other in the sorted map, so the walk can stop at the
    // first mismatch. The order is by character: "walk_10" comes before "walk_2".
    for (auto it = _entries.lower_bound(prefix); it != _entries.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

// Points into the map entry: it holds while other names come and go, but not past removeRegion of
// this name.
const Rectangle* TextureAtlas::getRegion(const std::string& name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second.region;
}

// Drops the cached texture along with the old region; textures handed out earlier keep the old
// region.
void TextureAtlas::addRegion(const std::string& name, const Rectangle& region) { _entries[name] = Entry{region, nullptr}; }

void TextureAtlas::removeRegion(const std::string& name) { _entries.erase(name); }

}
