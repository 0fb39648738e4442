/*
 * Holds the name of a jump target. ItemFrames::findLabel compares it with the name a jump asks
 * for, and fields() hands it to the shared comparison and copy.
 */
#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// A jump target; does nothing itself.
class ItemFrameLabel : public ItemFrameKind<ItemFrameLabel, ItemFrames::FRAMETYPE_LABEL> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string name() const override { return _name; }

    auto fields() const { return std::tie(_name); }
    auto fields() { return std::tie(_name); }

private:
    std::string _name;
};
