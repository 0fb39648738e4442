/*
 * Makes textures that either own a bitmap or show a region of a parent texture. The factory
 * functions check their input before constructing, and the PNG loaders go through
 * fromBitmapData(), so an empty bitmap is refused in one place.
 */
#include "rt/gpu/Texture.h"
#include <algorithm>
#include <stdexcept>
#include "rt/draw/ImageCodec.h"
#include "rt/gpu/detail/DeviceTextures.h"

namespace rt::gpu {

// The region is read from _bitmap after the move, so _bitmap must be declared before _region.
Texture::Texture(rt::draw::BitmapData bitmap)
    : _bitmap(std::move(bitmap)), _region{0, 0, static_cast<double>(_bitmap.width()), static_cast<double>(_bitmap.height())} {}

Texture::Texture(std::shared_ptr<Texture> parent, const Rectangle& region) : _parent(std::move(parent)), _region(region) {}

Texture::~Texture() { detail::DeviceTextures::release(*this); }

std::shared_ptr<Texture> Texture::fromBitmapData(rt::draw::BitmapData bitmap) {
    if (bitmap.empty()) throw std::runtime_error("cannot make a texture of an empty bitmap");
    return std::shared_ptr<Texture>(new Texture(std::move(bitmap)));
}

std::shared_ptr<Texture> Texture::fromPngFile(const std::filesystem::path& path) {
    return fromBitmapData(rt::draw::ImageCodec::loadImage(path));
}

std::shared_ptr<Texture> Texture::fromPngBytes(std::span<const uint8_t> bytes) {
    return fromBitmapData(rt::draw::ImageCodec::decodeImage(bytes.data(), bytes.size()));
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region) {
    if (!parent) throw std::invalid_argument("a texture region needs a parent texture");
    const Rectangle& outer = parent->region();
    // Regions are stored relative to the outermost texture: region (10, 20) of a parent at (100,
    // 50) becomes (110, 70). Parts beyond the parent are cut off, and only a region with nothing
    // left throws.
    Rectangle absolute = Rectangle{outer.x + region.x, outer.y + region.y, region.width, region.height}.intersection(outer);
    if (absolute.isEmpty()) throw std::runtime_error("texture region lies outside its parent");
    return std::shared_ptr<Texture>(new Texture(std::move(parent), absolute));
}

}
