#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "rt/gpu/Rectangle.h"

namespace rt::gpu {

class Texture;

// Named regions of one texture, read from an XML list of <SubTexture name x y width height/>
// elements (inside any root element). Regions can also be added at run time.
class TextureAtlas {
public:
    // Throws std::runtime_error naming the problem when the XML is malformed or a region lacks
    // a name or a size.
    TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xml);
    static std::shared_ptr<TextureAtlas> fromFiles(const std::filesystem::path& png, const std::filesystem::path& xml);
    static std::shared_ptr<TextureAtlas> fromBytes(std::span<const uint8_t> png, const std::string& xml);

    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // The region's texture, or null for an unknown name. The same object is returned on each
    // call, so every holder shows the one region.
    std::shared_ptr<Texture> getTexture(const std::string& name);
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "");   // sorted by name
    std::vector<std::string> getNames(const std::string& prefix = "") const;            // sorted
    const Rectangle* getRegion(const std::string& name) const;                          // null when unknown

    void addRegion(const std::string& name, const Rectangle& region);   // replaces a region of that name
    void removeRegion(const std::string& name);

private:
    struct Entry {
        Rectangle region;
        std::shared_ptr<Texture> texture;
    };
    void parse(const std::string& xml);
    std::shared_ptr<Texture> _texture;
    std::map<std::string, Entry> _entries;
};

}
