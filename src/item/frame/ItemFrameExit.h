/*
 * Declares a record without data of its own, told apart by its frame type.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Ends the sequence at once.
class ItemFrameExit : public ItemFrameKind<ItemFrameExit, ItemFrames::FRAMETYPE_EXIT> {
public:
    using ItemFrameKind::ItemFrameKind;

    // Empty, as the class adds no fields.
    auto fields() const { return std::tie(); }
    auto fields() { return std::tie(); }
};
