#include "rt/gpu/Texture.h"
#include <algorithm>
#include <stdexcept>
#include <unordered_set>
#include <SDL.h>
#include "rt/draw/ImageCodec.h"

namespace rt::gpu {

namespace {

// Roots holding an SDL texture, so all of them can let go when the renderer does.
std::unordered_set<const Texture*>& liveTextures() {
    static std::unordered_set<const Texture*> live;
    return live;
}

}

Texture::Texture(rt::draw::BitmapData bitmap)
    : _bitmap(std::move(bitmap)), _region{0, 0, static_cast<double>(_bitmap.width()), static_cast<double>(_bitmap.height())} {}

Texture::Texture(std::shared_ptr<Texture> parent, const Rectangle& region) : _parent(std::move(parent)), _region(region) {}

Texture::~Texture() { releaseSdl(); }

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
    Rectangle absolute = Rectangle{outer.x + region.x, outer.y + region.y, region.width, region.height}.intersection(outer);
    if (absolute.isEmpty()) throw std::runtime_error("texture region lies outside its parent");
    return std::shared_ptr<Texture>(new Texture(std::move(parent), absolute));
}

void Texture::dispose() {
    _disposed = true;
    if (isRegion()) return;
    releaseSdl();
    _bitmap = rt::draw::BitmapData();
}

bool Texture::disposed() const { return _disposed || (_parent && _parent->disposed()); }

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) const {
    if (isRegion()) return root().sdlTexture(renderer);
    if (_disposed || !renderer) return nullptr;
    if (_sdl && _sdlOwner == renderer) return _sdl;
    releaseSdl();
    _sdl = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, _bitmap.width(), _bitmap.height());
    if (!_sdl) return nullptr;
    SDL_UpdateTexture(_sdl, nullptr, _bitmap.pixels(), _bitmap.width() * 4);
    SDL_SetTextureScaleMode(_sdl, SDL_ScaleModeLinear);
    _sdlOwner = renderer;
    liveTextures().insert(this);
    return _sdl;
}

void Texture::releaseSdl() const {
    if (!_sdl) return;
    SDL_DestroyTexture(_sdl);
    _sdl = nullptr;
    _sdlOwner = nullptr;
    liveTextures().erase(this);
}

void Texture::releaseAll() {
    const auto live = liveTextures();
    for (const Texture* texture : live) texture->releaseSdl();
}

}
