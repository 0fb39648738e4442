#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"

// Opens a named loop whose pass count is drawn between its two counts.
class ItemFrameRepeatPoint : public ItemFrameKind<ItemFrameRepeatPoint, ItemFrames::FRAMETYPE_REPEATPOINT> {
public:
    using ItemFrameKind::ItemFrameKind;
    void loadFrom(ItemStream& buff, int ver) override;
    std::string name() const override { return _name; }
    int32_t repeatCount() const override { return _repeatCount; }
    int32_t repeatCountMax() const override { return _repeatCountMax; }
    // The pass count when it is at least the highest, else a whole number drawn evenly between
    // the two, both included.
    int32_t calcRepeatCount() const override;

    auto fields() const { return std::tie(_name, _repeatCount, _repeatCountMax); }
    auto fields() { return std::tie(_name, _repeatCount, _repeatCountMax); }

private:
    std::string _name;
    int32_t _repeatCount = 0;
    int32_t _repeatCountMax = 0;
};
