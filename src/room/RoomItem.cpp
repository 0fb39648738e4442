/*
 * Adds the room's texts, the return from action to idle and a blinking selection ring to the item
 * player. The ring is a separate sprite in the item's parent, built from the current picture by
 * setShowSelectedFrame and coloured by a repeating tween until it is hidden. finalize therefore
 * hides it first, as it would not go with the item.
 */
#include "room/RoomItem.h"

#include "item/ItemBitmap.h"
#include "rt/app/Application.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

// The break tag is matched in capitals only, and its four characters become one newline.
std::string lineBreaks(const std::string& text) {
    std::string out;
    for (size_t start = 0;;) {
        const size_t at = text.find("<BR>", start);
        out.append(text, start, at == std::string::npos ? std::string::npos : at - start);
        if (at == std::string::npos) return out;
        out += '\n';
        start = at + 4;
    }
}

// Works on each colour channel apart; for t from 0 to 1 the result stays within a byte. From 0x03
// to 0xBA at 0.5 gives 94.5, rounded to 95.
uint32_t mix(uint32_t from, uint32_t to, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= uint32_t(a + (b - a) * t + 0.5) << shift;
    }
    return out;
}

// The ring of pixels just outside a picture's shape, in a bitmap one pixel larger on each side:
// opaque white where a neighbour of the shape lies and the shape itself does not.
rt::draw::BitmapData ringAround(const rt::draw::BitmapData& picture) {
    const int w = picture.width(), h = picture.height();
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && (picture.getPixel32(x, y) >> 24) != 0; };
    rt::draw::BitmapData ring(w + 2, h + 2, true);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            // Ring pixel (x, y) lies over picture pixel (x - 1, y - 1), so offsets -2 to 0 cover
            // that pixel and its eight neighbours. A single opaque pixel gives eight white ones
            // around an empty centre.
            if (inside(x - 1, y - 1)) continue;
            bool near = false;
            for (int dy = -2; dy <= 0 && !near; ++dy)
                for (int dx = -2; dx <= 0 && !near; ++dx) near = inside(x + dx, y + dy);
            if (near) ring.setPixel32(x, y, 0xFFFFFFFF);
        }
    return ring;
}

}

RoomItem::~RoomItem() = default;

void RoomItem::loadFrom(std::shared_ptr<ItemBitmap> iBmp) {
    AnimeBitmap::loadFrom(iBmp);
    if (!iBmp) return;
    itemName = lineBreaks(iBmp->name);
    itemNote = lineBreaks(iBmp->note);
    author = iBmp->author;
    authorName = iBmp->authorName;
    authorScreenName = iBmp->authorScreenName;
    eventMaxTime = ACTION_TIME_LIMIT;
}

void RoomItem::onPlayFinished() {
    // Odd numbers are action sequences, and the even number below is the idle one of the same
    // side: 3 goes back to 2, 1 to 0.
    if (curWhen() % 2 == 0) return;
    setCurWhen(curWhen() & ~1);
    play();
}

void RoomItem::setShowSelectedFrame(bool value) {
    if (value == showSelectedFrame()) return;
    if (!value) {
        _selectedTint.cancel();
        _selectedFrame->removeFromParent(true);
        _selectedFrame = nullptr;
        _selectedImage = nullptr;
        return;
    }
    auto container = parent();
    if (!container) return;
    _selectedFrame = std::make_shared<rt::gpu::Sprite>();
    _selectedFrame->setTouchable(false);
    container->addChild(_selectedFrame);
    buildSelectedFrame();
}

void RoomItem::buildSelectedFrame() {
    const rt::draw::BitmapData* picture = curBitmapData();
    if (!picture || picture->empty()) return;   // shown, but empty
    _selectedImage = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(ringAround(*picture)));
    _selectedFrame->addChild(_selectedImage);
    // One pixel up and left makes up for the ring's margin. Place and shape are taken once; hiding
    // and showing again renews them.
    _selectedFrame->setX(x() + curBitmap->x() - 1);
    _selectedFrame->setY(y() + curBitmap->y() - 1);
    _selectedImage->setColor(SELECTED_COLOR1);
    auto tween = std::make_shared<rt::tween::Tween>(SELECTED_BLINK_SECONDS);
    // A weak pointer, so the tween does not keep a removed image alive.
    std::weak_ptr<rt::gpu::Image> image = _selectedImage;
    auto phase = std::make_shared<double>(0);
    tween->animate([phase] { return *phase; },
                   [phase, image](double t) {
                       *phase = t;
                       if (auto alive = image.lock()) alive->setColor(mix(SELECTED_COLOR1, SELECTED_COLOR2, t));
                   },
                   1.0);
    tween->setRepeatCount(0).setReverse(true);
    _selectedTint = rt::tween::Juggler::main().add(tween);
}

void RoomItem::finalize() {
    setShowSelectedFrame(false);
    AnimeBitmap::finalize();
}

void RoomItem::onMouseOver(rt::gpu::Event&) { rt::app::trace(itemName + "over"); }

void RoomItem::onMouseOut(rt::gpu::Event&) { rt::app::trace(itemName + "out"); }
