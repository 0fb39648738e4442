/*
 * Holds the int32 type of a mark, zero until one is read. ItemFrames::enterLoopRecord returns
 * false for a mark, so it changes neither the place nor the open loops.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// A marker; does nothing.
class ItemFrameMark : public ItemFrameKind<ItemFrameMark, ItemFrames::FRAMETYPE_MARK> {
public:
    using ItemFrameKind::ItemFrameKind;
    static constexpr int32_t MARKTYPE_FISHTHROW = 0;

    void loadFrom(ItemStream& buff, int ver) override;
    int32_t markType() const override { return _markType; }

    auto fields() const { return std::tie(_markType); }
    auto fields() { return std::tie(_markType); }

private:
    int32_t _markType = 0;
};
