#include "JpegWriter.h"

#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

namespace wallpapers {

void JpegWriter::save(const rt::draw::BitmapData& bitmap, const std::filesystem::path& path, int quality) {
    // The bitmap's 0xAARRGGBB words are SDL's ARGB8888 in native byte order, so it is wrapped, not copied.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.pixels()), bitmap.width(), bitmap.height(), 32,
                                           bitmap.width() * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) throw std::runtime_error(std::string("cannot wrap bitmap: ") + SDL_GetError());
    if (IMG_SaveJPG(surface.get(), path.string().c_str(), quality) != 0)
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

}
