#pragma once
#include <memory>

namespace rt::draw {
class TextField;
}
namespace rt::gpu {
class Image;
}

// A text field shown as a picture in the overlay layer, above its black fade: the game-clear
// scene's credits and rank banner. It starts centred across the screen with its top at the
// screen's bottom edge, so it can rise into view, scaled down when it is wider than the screen.
class SceneTextImage final {
public:
    SceneTextImage() = delete;

    // The field's whole drawn area, glow included, as a new stay-top image. Throws std::logic_error
    // when the overlay layer does not exist.
    static std::shared_ptr<rt::gpu::Image> create(const rt::draw::TextField& field);
    // Takes the image off the stay-top list and the layer and frees it with its texture; null is ignored.
    static void release(std::shared_ptr<rt::gpu::Image>& image);
};
