/*
 * Lays a string out as glyph sprites, one slot per character at multiples of the cell width. An
 * initialiser stores the glyph source and goes through reset(), which indexes the map and drops
 * the old glyphs; setText() then reuses, creates or finalizes sprites so that slot i belongs to
 * character i. createGlyph() picks atlas or bitmap by whether an atlas is held, and setTextScale()
 * hands its scale to present and later glyphs.
 */
#include "game/MapStringSprite.h"

void MapStringSprite::initialize(std::shared_ptr<const rt::draw::BitmapData> bitmap, const std::string& map,
                                 int cellWidth, int cellHeight) {
    _bitmap = std::move(bitmap);
    _textureAtlas.reset();
    reset(map, cellWidth, cellHeight);
}

void MapStringSprite::initializeAtlas(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::string& prefix,
                                      const std::string& map, int cellWidth, int cellHeight) {
    _textureAtlas = atlas;
    _textureName = prefix;
    reset(map, cellWidth, cellHeight);
}

void MapStringSprite::reset(const std::string& map, int cellWidth, int cellHeight) {
    _chars = map;
    _index = MapCharSprite::indexChars(MapCharSprite::splitRows(map));
    _charSize = {double(cellWidth), double(cellHeight)};
    // Emptied too, or setting the same text again after a new map would return early and show
    // nothing.
    _text.clear();
    clearSprites();
}

void MapStringSprite::setText(const std::string& t) {
    if (t == _text) return;
    _text = t;
    // Walked in place: a counter shows a new text every second, and that must not allocate.
    size_t count = 0;
    for (size_t at = 0; at < t.size(); ++count) {
        const std::string character(MapCharSprite::charAt(t, at));
        at += character.size();
        // Counted in characters, not bytes: with 10 px cells the third one stands at x = 20.
        const double x = double(count) * _charSize.x;
        // An unmapped character still takes a slot, left null, which a later text can fill with a
        // glyph.
        if (count >= _sprites.size()) _sprites.emplace_back();
        auto& sprite = _sprites[count];
        if (sprite) {
            sprite->setChar(character);
            sprite->setX(x);
        } else if (_index.contains(character)) {
            sprite = createGlyph(x, character);
            sprite->pressGlyphs(_textScale);
            sprite->setTouchable(false);
            addChild(sprite);
        }
    }
    while (_sprites.size() > count) {
        if (auto& last = _sprites.back()) last->finalize();
        _sprites.pop_back();
    }
}

void MapStringSprite::setTextScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
    _textScale = scale;
    for (const auto& sprite : _sprites)
        if (sprite) sprite->pressGlyphs(scale);
}

std::shared_ptr<MapCharSprite> MapStringSprite::createGlyph(double x, const std::string& character) const {
    const int width = int(_charSize.x), height = int(_charSize.y);
    if (_textureAtlas)
        return MapCharSprite::createDirectTextureAtlas(x, 0, character, _textureAtlas, _textureName, _chars, width, height);
    static const rt::draw::BitmapData none;
    return MapCharSprite::createDirect(x, 0, character, _bitmap ? *_bitmap : none, _chars, width, height);
}

void MapStringSprite::clearSprites() {
    for (auto it = _sprites.rbegin(); it != _sprites.rend(); ++it)
        if (*it) (*it)->finalize();
    _sprites.clear();
}

void MapStringSprite::finalize() {
    clearSprites();
    dispose();
}
