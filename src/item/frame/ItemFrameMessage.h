#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "item/frame/ItemFrameKind.h"
#include "item/frame/ItemFrames.h"
#include "item/frame/OptionMenus.h"

// Waits its delay in ms (0: for good), then follows its first option.
class ItemFrameMessage : public ItemFrameKind<ItemFrameMessage, ItemFrames::FRAMETYPE_MESSAGE> {
public:
    using ItemFrameKind::ItemFrameKind;
    // Throws when the option block is newer than this reader knows: the rest of the sequence
    // cannot be found then.
    void loadFrom(ItemStream& buff, int ver) override;
    std::string text() const override { return _text; }
    int32_t delay() const override { return _delay; }
    const OptionMenus* optionMenus() const override { return &_options; }

    auto fields() const { return std::tie(_text, _delay, _options); }
    auto fields() { return std::tie(_text, _delay, _options); }

private:
    std::string _text;
    int32_t _delay = 0;
    OptionMenus _options;
};
