#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/draw/BitmapData.h"

namespace rt::gpu {
class DisplayObjectContainer;
class Image;
class Quad;
class Texture;
}

// The table's wallpaper: a picture tiled over the screen, or a vertical two-colour gradient, at
// the bottom of the layer it is drawn on. It owns the picture's pixels and the texture made of them.
class SpiderWallpaper {
public:
    static constexpr int PICTURE_COUNT = 63;

    // "spidersolitaire/bgNN.png" (the tile) or ".jpg" (its thumbnail) for NN 00 to 62, else none.
    static std::optional<int> pictureNumber(const std::string& name);
    static std::string tileName(int number);
    // Reads the named wallpaper picture from the assets; none for other names or an unreadable file.
    static std::optional<rt::draw::BitmapData> loadPicture(const std::string& name);
    // Where the tiles start along one side: whole pixels, each tile overlapping the last by one.
    static std::vector<int> tileStarts(double tileSize, double zoom, int length);

    SpiderWallpaper() = default;
    ~SpiderWallpaper();
    SpiderWallpaper(const SpiderWallpaper&) = delete;
    SpiderWallpaper& operator=(const SpiderWallpaper&) = delete;

    // Frees the old picture and its texture and takes this one (none for a gradient).
    void setPicture(std::optional<rt::draw::BitmapData> picture);
    // Replaces what is drawn on the layer: the tiles when there is a picture, else the gradient
    // of a number from -8 to -1, else nothing (the black scene shows).
    void build(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& layer, int number, int width, int height,
               double zoom);
    // Takes the tiles or gradient off the table and frees the picture and its texture.
    void dispose();

    const std::optional<rt::draw::BitmapData>& bgBitmap() const { return _bgBitmap; }
    const std::shared_ptr<rt::gpu::Texture>& bgTexture() const { return _bgTexture; }
    const std::vector<std::shared_ptr<rt::gpu::Image>>& bgImages() const { return _bgImages; }
    const std::shared_ptr<rt::gpu::Quad>& bgQuad() const { return _bgQuad; }

private:
    void removeDrawn();
    void freePicture();

    std::optional<rt::draw::BitmapData> _bgBitmap;
    std::shared_ptr<rt::gpu::Texture> _bgTexture;
    std::vector<std::shared_ptr<rt::gpu::Image>> _bgImages;
    std::shared_ptr<rt::gpu::Quad> _bgQuad;
};
