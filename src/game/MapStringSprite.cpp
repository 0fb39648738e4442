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
    _text.clear();
    clearSprites();
}

void MapStringSprite::setText(const std::string& t) {
    if (t == _text) return;
    _text = t;
    const auto characters = MapCharSprite::splitChars(t);
    for (size_t i = 0; i < characters.size(); ++i) {
        const double x = double(i) * _charSize.x;
        if (i >= _sprites.size()) _sprites.emplace_back();
        auto& sprite = _sprites[i];
        if (sprite) {
            sprite->setChar(characters[i]);
            sprite->setX(x);
        } else if (_index.contains(characters[i])) {
            sprite = createGlyph(x, characters[i]);
            sprite->setTouchable(false);
            addChild(sprite);
        }
    }
    while (_sprites.size() > characters.size()) {
        if (auto& last = _sprites.back()) last->finalize();
        _sprites.pop_back();
    }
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
