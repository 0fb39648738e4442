#pragma once
#include <memory>
#include <string>
#include <vector>

namespace rt::draw {
class TextField;
}
namespace rt::gpu {
class Image;
}

// The paging rules and page pictures that the message box and the balloon share.
class PagedText final {
public:
    PagedText() = delete;

    // "<page><br>" counts as "<page>"; the text splits at every "<page>". An empty text gives one
    // empty page; a marker at either end gives an empty page there.
    static std::vector<std::string> split(const std::string& text);

    // The framework's page layout: the face of the screen hub, 14 px, leading 6, multi-line,
    // sized from the left, not selectable.
    static std::shared_ptr<rt::draw::TextField> createLayoutField(uint32_t color);

    // The field rasterised on a transparent background; an untouchable image, null when empty.
    static std::shared_ptr<rt::gpu::Image> picture(const rt::draw::TextField& field);
};
