#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Sprite.h"

namespace rt::gpu {
class Image;
class Texture;
class TextureAtlas;
}
class TextureRegionList;

// One character of a bitmap font on the scene graph. The map's rows are separated by "\n";
// glyph (row, column) is an atlas region named prefix + row + "_" + column (atlas mode) or a
// cell cut out of a picture (bitmap mode). A character that is in no row shows nothing.
class MapCharSprite : public rt::gpu::Sprite {
public:
    struct Cell {
        int row = 0;
        int column = 0;
    };
    // Where each character of a map stands first, rows first.
    using CharIndex = std::unordered_map<std::string, Cell>;

    // Cuts every cell of the map out of source and registers each in regions under its glyph name.
    static void prepareTexture(const rt::draw::BitmapData& source, TextureRegionList& regions, const std::string& prefix,
                               const std::string& map, int cellWidth, int cellHeight);
    static std::shared_ptr<MapCharSprite> createDirect(double x, double y, const std::string& character,
                                                       const rt::draw::BitmapData& bitmap, const std::string& map,
                                                       int cellWidth, int cellHeight);
    static std::shared_ptr<MapCharSprite> createDirectTextureAtlas(double x, double y, const std::string& character,
                                                                   const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                                                   const std::string& prefix, const std::string& map,
                                                                   int cellWidth, int cellHeight);

    // A text split into characters: one UTF-8 sequence each.
    static std::vector<std::string> splitChars(std::string_view text);
    // The character (one UTF-8 sequence) that starts at byte `at`; empty past the end.
    static std::string_view charAt(std::string_view text, size_t at);
    static std::vector<std::string> splitRows(const std::string& map);
    static CharIndex indexChars(const std::vector<std::string>& rows);
    static std::string glyphName(const std::string& prefix, const Cell& cell);

    MapCharSprite() = default;

    // Bitmap mode: the sprite cuts and owns one texture per cell. Throws std::runtime_error for
    // a cell size below one pixel.
    void initialize(const rt::draw::BitmapData& bitmap, const std::string& map, int cellWidth, int cellHeight);
    // Atlas mode: the glyphs are the atlas's regions; the atlas keeps them.
    void initializeAtlas(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, const std::string& prefix,
                         const std::string& map, int cellWidth, int cellHeight);
    void setChars(const std::string& map);
    // Shows each glyph as its cell pressed to `scale` and drawn at 1 / scale: in a parent drawn
    // at that scale the glyph's pixels are copied, not stretched. Every cell of the map is pressed
    // here, so a counter changing its digits makes no pictures.
    void pressGlyphs(double scale);

    const std::string& getChar() const { return _char; }
    // Only the first character counts; "" shows nothing.
    void setChar(const std::string& s);

    // Frees the textures it owns, leaves its parent and disposes itself; unusable afterwards.
    void finalize();

    int charWidth = 10;
    int charHeight = 10;
    std::vector<std::string> chars;                                            // the map's rows
    std::vector<std::vector<std::shared_ptr<rt::gpu::Texture>>> bitmapChars;   // per row, per column
    std::vector<std::vector<std::shared_ptr<rt::gpu::Texture>>> pressedChars;  // the same pressed; empty unpressed

private:
    // Stores the map and the cell size and makes each cell's texture, freeing the cells it owned.
    void setCells(const std::string& map, int cellWidth, int cellHeight,
                  const std::function<std::shared_ptr<rt::gpu::Texture>(const Cell&)>& texture);
    void applyChar(const std::string& character);
    void removeImages();
    bool reuseGlyphImage(const std::shared_ptr<rt::gpu::Texture>& texture);
    void freeOwnedTextures();
    void reapplyChar();
    void pressCells();
    void showGlyph(rt::gpu::Image& image, const std::shared_ptr<rt::gpu::Texture>& texture) const;

    std::string _char;
    std::string _textureName;
    std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;
    CharIndex _index;
    std::shared_ptr<rt::gpu::Texture> _blankTexture;     // the cell-sized blank of bitmap mode
    double _pressScale = 0;                              // 0: the cells are shown as they are
};
