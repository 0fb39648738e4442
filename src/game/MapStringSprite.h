#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/MapCharSprite.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class TextureAtlas;
}

// A line of bitmap-font text: one glyph sprite per character, side by side at the cell width.
// Glyph sprites are kept position by position, so a changed text only swaps their images.
class MapStringSprite : public rt::gpu::Sprite {
public:
    MapStringSprite() = default;

    // Either initialiser must come before the first text; each clears the text and its glyphs.
    void initialize(std::shared_ptr<const rt::draw::BitmapData> bitmap, const std::string& map, int cellWidth,
                    int cellHeight);
    void initializeAtlas(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::string& prefix,
                         const std::string& map, int cellWidth, int cellHeight);

    const std::string& text() const { return _text; }
    // A character that is not in the map shows nothing and keeps its advance.
    void setText(const std::string& t);

    rt::gpu::Point charSize() const { return _charSize; }

    // Scales the text and shows its glyphs pressed to that scale, so drawing them copies pixels
    // instead of stretching them; the glyphs keep their places and sizes within half a pixel.
    void setTextScale(double scale);

    const std::shared_ptr<const rt::draw::BitmapData>& bitmap() const { return _bitmap; }
    // Only stored: glyphs made from now on cut their cells from it.
    void setBitmap(std::shared_ptr<const rt::draw::BitmapData> value) { _bitmap = std::move(value); }

    // Finalizes every glyph sprite, then disposes itself.
    virtual void finalize();

private:
    void reset(const std::string& map, int cellWidth, int cellHeight);
    void clearSprites();
    std::shared_ptr<MapCharSprite> createGlyph(double x, const std::string& character) const;

    std::shared_ptr<const rt::draw::BitmapData> _bitmap;
    std::string _chars;
    rt::gpu::Point _charSize;
    std::string _text;
    std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;
    std::string _textureName;
    std::vector<std::shared_ptr<MapCharSprite>> _sprites;   // per character; null where it is not in the map
    MapCharSprite::CharIndex _index;
    double _textScale = 0;   // 0: the glyphs are drawn as they are
};
