/*
 * Holds which material to show, whether to mirror it and for how long; loadFrom fills the values
 * and the overridden getters answer with them.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Shows a material, mirrored or not, for its delay in ms.
class ItemFrameImage : public ItemFrameKind<ItemFrameImage, ItemFrames::FRAMETYPE_IMAGE> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    int32_t materialIndex() const override { return _materialIndex; }
    bool hFlip() const override { return _hFlip; }
    int32_t delay() const override { return _delay; }

    auto fields() const { return std::tie(_materialIndex, _hFlip, _delay); }
    // The order matches the const overload, so tuples from both line up member by member.
    auto fields() { return std::tie(_materialIndex, _hFlip, _delay); }

private:
    int32_t _materialIndex = 0;
    bool _hFlip = false;
    int32_t _delay = 0;
};
