#pragma once
#include <memory>
#include "rt/gpu/Quad.h"

namespace rt::gpu {

class Texture;

// A quad that shows a texture, tinted by its corner colours (white: unchanged).
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);   // throws std::invalid_argument on null

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Keeps the current size; call readjustSize to take the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture);  // throws std::invalid_argument on null
    void readjustSize();

    void render(detail::Painter& painter) override;

private:
    std::shared_ptr<Texture> _texture;
};

}
