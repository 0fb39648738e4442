#include "rt/gpu/Texture.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <SDL.h>
#include <SDL_image.h>
#include "rt/gpu/detail/DeviceTextures.h"

namespace rt::gpu {

namespace {

rt::draw::BitmapData bitmapFromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) throw std::runtime_error("cannot decode PNG " + what + ": " + IMG_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw std::runtime_error("cannot convert PNG " + what + ": " + SDL_GetError());
    rt::draw::BitmapData bitmap(argb->w, argb->h, true);
    for (int row = 0; row < argb->h; ++row)
        std::memcpy(bitmap.pixels() + static_cast<size_t>(row) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(row) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return bitmap;
}

}

Texture::Texture(rt::draw::BitmapData bitmap)
    : _bitmap(std::move(bitmap)), _region{0, 0, static_cast<double>(_bitmap.width()), static_cast<double>(_bitmap.height())} {}

Texture::Texture(std::shared_ptr<Texture> parent, const Rectangle& region) : _parent(std::move(parent)), _region(region) {}

Texture::~Texture() { detail::DeviceTextures::release(*this); }

std::shared_ptr<Texture> Texture::fromBitmapData(rt::draw::BitmapData bitmap) {
    if (bitmap.empty()) throw std::runtime_error("cannot make a texture of an empty bitmap");
    return std::shared_ptr<Texture>(new Texture(std::move(bitmap)));
}

std::shared_ptr<Texture> Texture::fromPngFile(const std::filesystem::path& path) {
    return fromBitmapData(bitmapFromSurface(IMG_Load(path.c_str()), path.string()));
}

std::shared_ptr<Texture> Texture::fromPngBytes(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return fromBitmapData(bitmapFromSurface(rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr, "data"));
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region) {
    if (!parent) throw std::invalid_argument("a texture region needs a parent texture");
    const Rectangle& outer = parent->region();
    Rectangle absolute = Rectangle{outer.x + region.x, outer.y + region.y, region.width, region.height}.intersection(outer);
    if (absolute.isEmpty()) throw std::runtime_error("texture region lies outside its parent");
    return std::shared_ptr<Texture>(new Texture(std::move(parent), absolute));
}

void Texture::dispose() {
    _disposed = true;
    if (isRegion()) return;
    detail::DeviceTextures::release(*this);
    _bitmap = rt::draw::BitmapData();
}

bool Texture::disposed() const { return _disposed || (_parent && _parent->disposed()); }

}
