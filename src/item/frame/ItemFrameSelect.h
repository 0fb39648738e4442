/*
 * Defines a record without fields of its own: the empty tie() leaves only the base part to compare
 * and copy.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Waits for good.
class ItemFrameSelect : public ItemFrameKind<ItemFrameSelect, ItemFrames::FRAMETYPE_SELECT> {
public:
    using ItemFrameKind::ItemFrameKind;

    auto fields() const { return std::tie(); }
    auto fields() { return std::tie(); }
};
