#pragma once
#include <memory>

#include "rt/draw/BitmapData.h"
#include "rt/gpu/Sprite.h"

namespace rt::draw {
class DisplayObject;
}
namespace rt::gpu {
class Image;
class Texture;
}
class GpuImageSelection;

// One cell of the image picker: a picture stretched to the picker's cell size, and the caller's
// number for it. The cell owns what it shows and releases it with itself.
class GpuImageSelectionItem : public rt::gpu::Sprite {
public:
    explicit GpuImageSelectionItem(const std::shared_ptr<GpuImageSelection>& owner);
    ~GpuImageSelectionItem() override;

    // Each releases what the cell showed before. A native picture is rasterised; pixels and
    // textures are shown as they are. Throws std::runtime_error for an empty picture.
    void loadFromBitmap(std::shared_ptr<rt::draw::DisplayObject> picture);
    void loadFromBitmapData(rt::draw::BitmapData pixels);
    void loadFromTexture(std::shared_ptr<rt::gpu::Texture> texture);   // released with the cell

    // Stretches the picture to the owner's cell size now.
    void fitToOwner();
    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }

    double itemId = 0;

    void dispose() override;

private:
    void release();

    std::weak_ptr<GpuImageSelection> _owner;
    std::shared_ptr<rt::gpu::Image> _image;            // its texture holds the pixels shown
    std::shared_ptr<rt::draw::DisplayObject> _picture;
};
