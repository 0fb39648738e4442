#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "rt/draw/BitmapData.h"
#include "rt/draw/Rectangle.h"

namespace helppages {

// One of the game's texture atlases read back from the asset folder, as the game reads it, so that
// the help pictures show the very art of the table and the toolbar.
class AtlasArt {
public:
    // Reads <folder>/<name>.png and its SubTexture list <folder>/<name>.xml; throws
    // std::runtime_error when either cannot be read.
    static AtlasArt load(const std::filesystem::path& folder, const std::string& name);

    // A copy of the named region; throws std::runtime_error for a name the atlas does not hold.
    rt::draw::BitmapData region(const std::string& name) const;

private:
    rt::draw::BitmapData _sheet;
    std::map<std::string, rt::draw::Rectangle> _regions;
};

}
