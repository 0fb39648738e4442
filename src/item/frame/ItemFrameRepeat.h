#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Closes the named loop: back to its repeat point until the drawn count is used up. Before
// format 107 records carry no name, so they all share one loop.
class ItemFrameRepeat : public ItemFrameKind<ItemFrameRepeat, ItemFrames::FRAMETYPE_REPEAT> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string name() const override { return _name; }

    auto fields() const { return std::tie(_name); }
    auto fields() { return std::tie(_name); }

private:
    std::string _name;
};
