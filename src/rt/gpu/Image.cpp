/*
 * Draws a texture over a quad's four corners and takes the initial size from that texture.
 */
#include "rt/gpu/Image.h"
#include <stdexcept>
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/Texture.h"

namespace rt::gpu {

namespace {
const std::shared_ptr<Texture>& required(const std::shared_ptr<Texture>& texture) {
    if (!texture) throw std::invalid_argument("an image needs a texture");
    return texture;
}
}

// The base is initialised before the member, so the size is read before the pointer is moved away.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(required(texture)->width(), texture->height()), _texture(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) { assignShown(_texture, required(texture)); }

void Image::readjustSize() { setLocalSize(_texture->width(), _texture->height()); }

void Image::render(detail::Painter& painter) {
    Vertex corners[4];
    fillCorners(corners);
    painter.addQuad(_texture.get(), corners);
}

}
