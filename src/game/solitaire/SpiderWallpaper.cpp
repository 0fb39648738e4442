/*
 * Turns a picture name into pixels, a texture and a grid of tiles, or draws a two-colour gradient
 * when no picture is held. Pixels from loadPicture reach the screen through setPicture, which
 * keeps them and makes the texture, and then build, which lays the tiles out. The texture decides
 * what build draws, so setPicture has to come first; on its own it leaves the layer's children as
 * they were.
 */
#include "game/solitaire/SpiderWallpaper.h"

#include <cctype>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/spider/SettingManager.h"
#include "rt/app/Application.h"
#include "rt/draw/ImageCodec.h"
#include "rt/fs/AssetFolder.h"
#include "rt/gpu/DisplayObjectContainer.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"

namespace {

const std::string PREFIX = "spidersolitaire/bg";

}

std::optional<int> SpiderWallpaper::pictureNumber(const std::string& name) {
    const size_t digits = PREFIX.size();
    // Two digits and a four-character extension make the 6, so "bg07.png" after the folder gives
    // 7, while "bg7.png" is too short and "bg63.png" fails the range check below.
    if (name.size() != digits + 6 || name.compare(0, digits, PREFIX) != 0) return std::nullopt;
    const std::string kind = name.substr(digits + 2);
    if (kind != ".png" && kind != ".jpg") return std::nullopt;
    // The cast matters because isdigit is undefined for negative char values, which non-ASCII
    // bytes can give.
    if (!std::isdigit(static_cast<unsigned char>(name[digits])) || !std::isdigit(static_cast<unsigned char>(name[digits + 1])))
        return std::nullopt;
    const int number = (name[digits] - '0') * 10 + (name[digits + 1] - '0');
    if (number >= PICTURE_COUNT) return std::nullopt;
    return number;
}

std::string SpiderWallpaper::tileName(int number) {
    return PREFIX + (number >= 0 && number < 10 ? "0" : "") + std::to_string(number) + ".png";
}

std::optional<rt::draw::BitmapData> SpiderWallpaper::loadPicture(const std::string& name) {
    if (!pictureNumber(name)) return std::nullopt;
    try {
        return rt::draw::ImageCodec::loadImage(rt::fs::AssetFolder::file(name));
    } catch (const std::exception& e) {
        rt::app::trace("wallpaper " + name + " not read: " + e.what());
        return std::nullopt;
    }
}

std::vector<int> SpiderWallpaper::tileStarts(double tileSize, double zoom, int length) {
    std::vector<int> starts;
    // The cast drops the fraction: size 100 at zoom 1 and length 250 gives 0, 99, 198. The scaled
    // size must be at least 1.5, or the position stays put and the loop never ends. A length of
    // zero or less gives no starts.
    for (int at = 0; at < length; at = int(at + tileSize * zoom - 0.5)) starts.push_back(at);
    return starts;
}

SpiderWallpaper::~SpiderWallpaper() { dispose(); }

void SpiderWallpaper::setPicture(std::optional<rt::draw::BitmapData> picture) {
    freePicture();
    if (!picture || picture->empty()) return;
    _bgBitmap = std::move(picture);
    _bgTexture = rt::gpu::Texture::fromBitmapData(*_bgBitmap);
}

void SpiderWallpaper::build(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& layer, int number, int width,
                            int height, double zoom) {
    // Runs before the early returns, so a null layer or a too small tile leaves no wallpaper
    // drawn.
    removeDrawn();
    if (!layer) return;
    if (_bgTexture) {
        // A tile smaller than two pixels would never advance.
        if (_bgTexture->width() * zoom < 2 || _bgTexture->height() * zoom < 2) return;
        for (int y : tileStarts(_bgTexture->height(), zoom, height)) {
            for (int x : tileStarts(_bgTexture->width(), zoom, width)) {
                auto tile = std::make_shared<rt::gpu::Image>(_bgTexture);
                tile->setX(x);
                tile->setY(y);
                tile->setScaleX(zoom);
                tile->setScaleY(zoom);
                // Index 0 puts each tile beneath the layer's other children, and beneath the tiles
                // added before it.
                layer->addChildAt(tile, 0);
                _bgImages.push_back(tile);
            }
        }
    } else if (number >= SettingManager::WALLPAPER_MIN && number < SettingManager::WALLPAPER_IMAGE_MIN) {
        // Subtracting the minimum turns the negative number into an index from 0.
        const auto& colors = SettingManager::WALLPAPER_COLORS[number - SettingManager::WALLPAPER_MIN];
        _bgQuad = ComMobileSolitaire::createGradationQuad(width, height,
                                                          {colors.top, colors.top, colors.bottom, colors.bottom});
        layer->addChildAt(_bgQuad, 0);
    }
}

void SpiderWallpaper::dispose() {
    removeDrawn();
    freePicture();
}

// The tiles share the texture, which goes with the picture.
void SpiderWallpaper::removeDrawn() {
    if (_bgQuad) _bgQuad->removeFromParent(true);
    _bgQuad.reset();
    for (const auto& tile : _bgImages) tile->removeFromParent(true);
    _bgImages.clear();
}

void SpiderWallpaper::freePicture() {
    _bgTexture.reset();
    if (_bgBitmap) _bgBitmap->dispose();
    _bgBitmap.reset();
}
