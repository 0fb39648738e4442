#include "rt/draw/ImageCodec.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace rt::draw {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// SDL's ARGB8888 is a native-endian 0xAARRGGBB word: exactly our pixel layout.
BitmapData toBitmap(SDL_Surface* decoded) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    if (!argb) throw std::runtime_error(std::string("cannot decode image: ") + SDL_GetError());
    BitmapData bitmap(argb->w, argb->h, true, 0);
    SDL_LockSurface(argb.get());
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(bitmap.pixels() + size_t(y) * argb->w, static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch,
                    size_t(argb->w) * 4);
    }
    SDL_UnlockSurface(argb.get());
    return bitmap;
}

}

BitmapData ImageCodec::decodeImage(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0) throw std::runtime_error("cannot decode image: no data");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    SurfacePtr decoded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
    if (!decoded) throw std::runtime_error(std::string("cannot decode image: ") + IMG_GetError());
    return toBitmap(decoded.get());
}

BitmapData ImageCodec::decodeImage(const std::vector<uint8_t>& bytes) { return decodeImage(bytes.data(), bytes.size()); }

BitmapData ImageCodec::loadImage(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open image: " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes);
}

void ImageCodec::savePng(const BitmapData& bitmap, const std::filesystem::path& path) {
    if (bitmap.empty()) throw std::runtime_error("cannot save an empty bitmap");
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.pixels()), bitmap.width(),
                                                    bitmap.height(), 32, bitmap.width() * 4, SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface);
    if (!s || IMG_SavePNG(s.get(), path.string().c_str()) != 0) {
        throw std::runtime_error("cannot save " + path.string() + ": " + IMG_GetError());
    }
}

}
