#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Rectangle.h"

namespace rt::gpu {

// Pixels the scene graph can draw, at scale 1: either a root texture that owns a bitmap (and,
// while drawn, the renderer's texture made from it), or a region of another texture. Shared by
// std::shared_ptr, and no holder can free it for the others: a holder lets go by dropping its
// pointer, and the pixels go when the last one does (a region holds its parent). A root keeps its
// bitmap so the renderer's texture can be made again after a lost context.
class Texture {
public:
    static std::shared_ptr<Texture> fromBitmapData(rt::draw::BitmapData bitmap);    // throws on an empty bitmap
    static std::shared_ptr<Texture> fromPngFile(const std::filesystem::path& path);  // throws std::runtime_error
    static std::shared_ptr<Texture> fromPngBytes(std::span<const uint8_t> bytes);    // throws std::runtime_error
    // A region of `parent` in its pixel coordinates, cut to the parent's area; throws when empty.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    double width() const { return _region.width; }
    double height() const { return _region.height; }
    const Rectangle& region() const { return _region; }            // in the root's pixels
    const std::shared_ptr<Texture>& parent() const { return _parent; }
    const Texture& root() const { return _parent ? _parent->root() : *this; }
    bool isRegion() const { return static_cast<bool>(_parent); }

    const rt::draw::BitmapData& bitmapData() const { return root()._bitmap; }   // the root's

private:
    Texture(rt::draw::BitmapData bitmap);
    Texture(std::shared_ptr<Texture> parent, const Rectangle& region);

    rt::draw::BitmapData _bitmap;
    std::shared_ptr<Texture> _parent;
    Rectangle _region;
};

}
