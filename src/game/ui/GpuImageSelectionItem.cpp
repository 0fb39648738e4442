/*
 * Shows one picture in a grid cell. The loads end in loadFromTexture, which releases the old
 * picture, wraps the new texture in an image and stretches it to the owner's itemSize. The owner
 * is held weakly, since it holds its cells strongly.
 */
#include "game/ui/GpuImageSelectionItem.h"

#include <stdexcept>

#include "game/ui/GpuImageSelection.h"
#include "general/CGUtil.h"
#include "rt/draw/DisplayObject.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

GpuImageSelectionItem::GpuImageSelectionItem(const std::shared_ptr<GpuImageSelection>& owner) : _owner(owner) {
    setTouchable(true);
}

GpuImageSelectionItem::~GpuImageSelectionItem() = default;

void GpuImageSelectionItem::loadFromBitmap(std::shared_ptr<rt::draw::DisplayObject> picture) {
    if (!picture) throw std::invalid_argument("no picture for the cell");
    // Rasterised before anything is released, so an empty picture throws and leaves the old one
    // showing.
    auto texture = CGUtil::createTextureFrom(*picture);
    if (!texture) throw std::runtime_error("the cell's picture is empty");
    loadFromTexture(std::move(texture));
    // Stored last, because release() inside the load resets _picture.
    _picture = std::move(picture);
}

void GpuImageSelectionItem::loadFromBitmapData(rt::draw::BitmapData pixels) {
    if (pixels.empty()) throw std::runtime_error("the cell's picture is empty");
    loadFromTexture(rt::gpu::Texture::fromBitmapData(std::move(pixels)));
}

void GpuImageSelectionItem::loadFromTexture(std::shared_ptr<rt::gpu::Texture> texture) {
    release();
    _image = std::make_shared<rt::gpu::Image>(std::move(texture));
    fitToOwner();
    addChild(_image);
}

// Does nothing without an image or once the owner is gone. Width and height are set separately, so
// proportions may change.
void GpuImageSelectionItem::fitToOwner() {
    auto owner = _owner.lock();
    if (!_image || !owner) return;
    _image->setWidth(owner->itemSize().x);
    _image->setHeight(owner->itemSize().y);
}

void GpuImageSelectionItem::release() {
    CGUtil::deleteGpuObject(_image);
    _image.reset();
    _picture.reset();
}

void GpuImageSelectionItem::dispose() {
    removeEventListeners();
    release();
    removeFromParent();
    rt::gpu::Sprite::dispose();
}
