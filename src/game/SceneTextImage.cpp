/*
 * Rasterizes a text field into an image, fits it to the screen's width and adds it to the overlay
 * layer's children and stay-top list; release undoes both.
 */
#include "game/SceneTextImage.h"

#include <stdexcept>

#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"

namespace {
constexpr double SIDE_MARGIN = 4;
}

std::shared_ptr<rt::gpu::Image> SceneTextImage::create(const rt::draw::TextField& field) {
    if (!GameScreen::scrBase) throw std::logic_error("the overlay layer does not exist yet");
    rt::draw::Rasterizer::Result picture = rt::draw::Rasterizer::rasterizeBounds(field);
    // A field that draws nothing becomes one transparent pixel, so there is still a bitmap to make
    // the texture from.
    if (picture.bitmap.empty()) picture.bitmap = rt::draw::BitmapData(1, 1, true, 0);
    auto image = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(std::move(picture.bitmap)));
    image->setTouchable(false);
    // A rank line or an author's name wider than a phone held upright is scaled down rather
    // than cut off at both edges.
    const double room = GameScreen::scrWidth - 2 * SIDE_MARGIN;
    if (room > 0 && image->width() > room) {
        // On a 320 px screen the room is 312, so a 390 px image is scaled by 0.8. Centring comes
        // afterwards, as it needs the scaled width.
        const double scale = room / image->width();
        image->setScaleX(scale);
        image->setScaleY(scale);
    }
    image->setX((GameScreen::scrWidth - image->width()) / 2);
    image->setY(GameScreen::scrHeight);
    GameScreen::scrBase->addChild(image);
    GameScreen::scrBase->addStayTopControl(image);
    return image;
}

void SceneTextImage::release(std::shared_ptr<rt::gpu::Image>& image) {
    if (!image) return;
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(image);
    CGUtil::deleteGpuObject(image, true);
    image.reset();
}
