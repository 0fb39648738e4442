#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Fades the item's opacity to a level over a time in ms.
class ItemFrameOpacity : public ItemFrameKind<ItemFrameOpacity, ItemFrames::FRAMETYPE_OPACITY> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    int32_t opacity() const override { return _opacity; }          // 255 opaque, 0 invisible
    int32_t opacityDelay() const override { return _opacityDelay; }

    auto fields() const { return std::tie(_opacity, _opacityDelay); }
    auto fields() { return std::tie(_opacity, _opacityDelay); }

private:
    int32_t _opacity = 0;
    int32_t _opacityDelay = 0;
};
