/*
 * Holds one string, read by loadFrom and answered through the base class's group getter.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Carries a group name; does nothing.
class ItemFrameGroup : public ItemFrameKind<ItemFrameGroup, ItemFrames::FRAMETYPE_GROUP> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string group() const override { return _group; }

    auto fields() const { return std::tie(_group); }
    // A one-element tuple of a reference, so assigning to it sets _group.
    auto fields() { return std::tie(_group); }

private:
    std::string _group;
};
