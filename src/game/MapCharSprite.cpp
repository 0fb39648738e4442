/*
 * Shows one character at a time as a glyph from a grid of equal cells. The map is text laid out
 * like the grid: the row and column where a character stands give its cell. Cell textures are cut
 * from a bitmap by initialize or looked up by name in an atlas by initializeAtlas, and setChar
 * then swaps the texture of a single child image. For the atlas way, prepareTexture must have
 * registered the cells under the same prefix and map. pressGlyphs replaces the textures with a
 * sheet made for a given scale.
 */
#include "game/MapCharSprite.h"

#include <stdexcept>

#include "game/PressedPictures.h"
#include "game/TextureRegionList.h"
#include "general/CGUtil.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

namespace {

// The length of a UTF-8 sequence, read from the high bits of its first byte: 0xC3 matches the
// second test and gives 2.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;   // a stray byte stands for itself
}

rt::draw::BitmapData cutCell(const rt::draw::BitmapData& source, const MapCharSprite::Cell& cell, int width, int height) {
    rt::draw::BitmapData bitmap(width, height, true);
    // With cells of 16 × 22, row 1 and column 2 give the area at (32, 22).
    const rt::draw::Rectangle area{double(cell.column * width), double(cell.row * height), double(width), double(height)};
    bitmap.copyPixels(source, area, 0, 0);
    return bitmap;
}

void checkCellSize(int width, int height) {
    if (width < 1 || height < 1) throw std::runtime_error("glyph cells need a size of at least one pixel");
}

std::shared_ptr<MapCharSprite> placed(std::shared_ptr<MapCharSprite> sprite, double x, double y, const std::string& character) {
    sprite->setChar(character);
    sprite->setX(x);
    sprite->setY(y);
    return sprite;
}

}

std::vector<std::string> MapCharSprite::splitChars(std::string_view text) {
    std::vector<std::string> out;
    // charAt returns at least one byte for a position inside the text, so the loop moves on even
    // over malformed input.
    for (size_t i = 0; i < text.size(); i += charAt(text, i).size()) out.emplace_back(charAt(text, i));
    return out;
}

// A sequence cut off by the end of the text yields the bytes that remain. The result is a view
// into text and must not outlive it.
std::string_view MapCharSprite::charAt(std::string_view text, size_t at) {
    if (at >= text.size()) return {};
    return text.substr(at, std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at));
}

// Empty rows are kept, because a row's number is also its row in the picture. An empty map gives
// one empty row, and a final newline adds an empty row at the end.
std::vector<std::string> MapCharSprite::splitRows(const std::string& map) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = map.find('\n', start)) != std::string::npos; start = end + 1) rows.push_back(map.substr(start, end - start));
    rows.push_back(map.substr(start));
    return rows;
}

// For "0123456789:" the colon gets row 0, column 10.
MapCharSprite::CharIndex MapCharSprite::indexChars(const std::vector<std::string>& rows) {
    CharIndex index;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto columns = splitChars(rows[r]);
        for (size_t c = 0; c < columns.size(); ++c) index.try_emplace(columns[c], Cell{int(r), int(c)});   // first wins
    }
    return index;
}

// The underscore keeps names apart: row 1, column 12 ends in 1_12 and row 11, column 2 in 11_2.
std::string MapCharSprite::glyphName(const std::string& prefix, const Cell& cell) {
    return prefix + std::to_string(cell.row) + "_" + std::to_string(cell.column);
}

void MapCharSprite::prepareTexture(const rt::draw::BitmapData& source, TextureRegionList& regions,
                                   const std::string& prefix, const std::string& map, int cellWidth, int cellHeight) {
    checkCellSize(cellWidth, cellHeight);
    const auto rows = splitRows(map);
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t columns = splitChars(rows[r]).size();
        // Goes by position and not by character, so a repeated character still gets a region for
        // each of its cells.
        for (size_t c = 0; c < columns; ++c) {
            const Cell cell{int(r), int(c)};
            regions.addBitmapData(std::make_shared<rt::draw::BitmapData>(cutCell(source, cell, cellWidth, cellHeight)),
                                  glyphName(prefix, cell));
        }
    }
}

std::shared_ptr<MapCharSprite> MapCharSprite::createDirect(double x, double y, const std::string& character,
                                                           const rt::draw::BitmapData& bitmap, const std::string& map,
                                                           int cellWidth, int cellHeight) {
    auto sprite = std::make_shared<MapCharSprite>();
    sprite->initialize(bitmap, map, cellWidth, cellHeight);
    return placed(std::move(sprite), x, y, character);
}

std::shared_ptr<MapCharSprite> MapCharSprite::createDirectTextureAtlas(double x, double y, const std::string& character,
                                                                       const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                                                       const std::string& prefix, const std::string& map,
                                                                       int cellWidth, int cellHeight) {
    auto sprite = std::make_shared<MapCharSprite>();
    sprite->initializeAtlas(atlas, prefix, map, cellWidth, cellHeight);
    return placed(std::move(sprite), x, y, character);
}

void MapCharSprite::setChars(const std::string& map) {
    chars = splitRows(map);
    _index = indexChars(chars);
}

void MapCharSprite::setCells(const std::string& map, int cellWidth, int cellHeight,
                             const std::function<std::shared_ptr<rt::gpu::Texture>(const Cell&)>& texture) {
    // The index and the textures below come from the same map, so a cell found in the index lies
    // inside the tables and applyChar needs no range check.
    setChars(map);
    charWidth = cellWidth;
    charHeight = cellHeight;
    // Must come before the loop, which appends: old rows left in place would shift the new ones
    // away from their index.
    freeOwnedTextures();
    for (size_t r = 0; r < chars.size(); ++r) {
        const size_t columns = splitChars(chars[r]).size();
        auto& row = bitmapChars.emplace_back();
        // A null texture is stored as well, to keep the later columns in their places.
        for (size_t c = 0; c < columns; ++c) row.push_back(texture(Cell{int(r), int(c)}));
    }
    pressCells();
}

// Zero, negative and unchanged scales are ignored, so pressing cannot be switched off here. The
// scale is remembered, and a later initialize presses its new cells with it.
void MapCharSprite::pressGlyphs(double scale) {
    if (scale <= 0 || scale == _pressScale) return;
    _pressScale = scale;
    pressCells();
    reapplyChar();
}

// One sheet for the whole map: the glyphs of a changing counter take turns on one texture.
void MapCharSprite::pressCells() {
    // While this table is empty, applyChar takes the plain textures from bitmapChars.
    pressedChars.clear();
    if (_pressScale <= 0) return;
    PressedPictures::Textures cells;
    for (const auto& row : bitmapChars) cells.insert(cells.end(), row.begin(), row.end());
    const auto pressed = PressedPictures::sheet(cells, _pressScale);
    // The sheet is expected to answer in the order it was given, one texture per cell. Rows of 3
    // and 2 cells take back entries 0 to 2 and 3 to 4, so both tables have the same shape.
    auto next = pressed.begin();
    for (const auto& row : bitmapChars) {
        pressedChars.emplace_back(next, next + std::ptrdiff_t(row.size()));
        next += std::ptrdiff_t(row.size());
    }
}

void MapCharSprite::initialize(const rt::draw::BitmapData& bitmap, const std::string& map, int cellWidth, int cellHeight) {
    // Checked before anything changes, so a bad size leaves the sprite as it was.
    checkCellSize(cellWidth, cellHeight);
    setCells(map, cellWidth, cellHeight, [&](const Cell& cell) {
        return rt::gpu::Texture::fromBitmapData(cutCell(bitmap, cell, cellWidth, cellHeight));
    });
    // A transparent cell stands in until the first character, so an empty sprite already has the
    // size of a cell.
    if (numChildren() == 0) {
        _blankTexture = rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(cellWidth, cellHeight, true));
        addChild(std::make_shared<rt::gpu::Image>(_blankTexture));
    }
    reapplyChar();
}

void MapCharSprite::initializeAtlas(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::string& prefix,
                                    const std::string& map, int cellWidth, int cellHeight) {
    _textureAtlas = atlas;
    _textureName = prefix;
    setCells(map, cellWidth, cellHeight, [&](const Cell& cell) {
        // Without an atlas each cell is null, and the sprite shows nothing.
        return atlas ? atlas->getTexture(glyphName(prefix, cell)) : nullptr;
    });
    reapplyChar();
}

void MapCharSprite::reapplyChar() {
    // A copy, because the next line empties _char. Without that clearing, setChar would see the
    // same character and leave the image on its old texture. An empty character still compares
    // equal, so the blank cell stays.
    std::string current = _char;
    _char.clear();
    setChar(current);
}

// Just the first character counts: "42" shows 4. An empty string takes the glyph away.
void MapCharSprite::setChar(const std::string& s) {
    const std::string_view first = charAt(s, 0);
    if (first == _char) return;
    _char.assign(first);
    applyChar(_char);
}

// A counter changes its glyphs while the game runs: the glyph's image takes the new texture
// rather than being made again, so a change allocates nothing.
void MapCharSprite::applyChar(const std::string& character) {
    std::shared_ptr<rt::gpu::Texture> texture;
    // A character the map lacks leaves texture null and removes the glyph, yet _char keeps it, so
    // a later initialize whose map has it will show it.
    if (auto found = _index.find(character); !character.empty() && found != _index.end()) {
        const auto& cells = pressedChars.empty() ? bitmapChars : pressedChars;
        texture = cells[size_t(found->second.row)][size_t(found->second.column)];
    }
    if (texture && reuseGlyphImage(texture)) return;
    removeImages();
    if (!texture) return;   // a region the atlas lacks shows nothing
    auto image = std::make_shared<rt::gpu::Image>(texture);
    showGlyph(*image, texture);
    addChild(image);
}

void MapCharSprite::showGlyph(rt::gpu::Image& image, const std::shared_ptr<rt::gpu::Texture>& texture) const {
    image.setTexture(texture);
    image.readjustSize();
    // A press scale of 2 draws the image at 0.5, undoing the scale given to the sheet.
    const double scale = _pressScale > 0 ? 1 / _pressScale : 1;
    image.setScaleX(scale);
    image.setScaleY(scale);
}

bool MapCharSprite::reuseGlyphImage(const std::shared_ptr<rt::gpu::Texture>& texture) {
    if (numChildren() != 1) return false;
    auto image = std::dynamic_pointer_cast<rt::gpu::Image>(getChildAt(0));
    // The blank cell is not reused: it has to pass through removeImages, which releases its
    // texture.
    if (!image || (_blankTexture && image->texture() == _blankTexture)) return false;
    showGlyph(*image, texture);
    return true;
}

// The glyph textures stay with their owner; only the blank cell goes with its image.
void MapCharSprite::removeImages() {
    // Ends because deleteGpuObject has to take the child off the sprite; the count is read afresh
    // each time.
    while (numChildren() > 0) {
        auto child = getChildAt(numChildren() - 1);
        auto image = std::dynamic_pointer_cast<rt::gpu::Image>(child);
        const bool blank = image && _blankTexture && image->texture() == _blankTexture;
        CGUtil::deleteGpuObject(child, blank);
        if (blank) _blankTexture.reset();
    }
}

// Both tables are cleared together, since applyChar prefers pressedChars and would otherwise go on
// showing glyphs of the old map.
void MapCharSprite::freeOwnedTextures() {
    bitmapChars.clear();
    pressedChars.clear();
}

// The images go before the textures they show. The cell tables are empty afterwards, so setChar
// needs a new initialize first.
void MapCharSprite::finalize() {
    removeImages();
    freeOwnedTextures();
    _textureAtlas.reset();
    removeFromParent();
    dispose();
}
