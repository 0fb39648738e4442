/*
 * Declares a record without data of its own, told apart by its frame type.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Goes to the end of the sequence.
class ItemFrameBreak : public ItemFrameKind<ItemFrameBreak, ItemFrames::FRAMETYPE_BREAK> {
public:
    using ItemFrameKind::ItemFrameKind;

    // Empty, as the class adds no fields.
    auto fields() const { return std::tie(); }
    auto fields() { return std::tie(); }
};
