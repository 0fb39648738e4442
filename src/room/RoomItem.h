#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "item/AnimeBitmap.h"

class ItemBitmap;

// An item placed in the room: the item player with the placement and author fields the room
// layer sets and reads. A looping action sequence ends at the first end of a pass after ten
// seconds and the item returns to the idle sequence of the same side.
class RoomItem : public AnimeBitmap {
public:
    static constexpr int32_t ACTION_TIME_LIMIT = 10000;

    void loadFrom(std::shared_ptr<ItemBitmap> iBmp);

    double id = std::numeric_limits<double>::quiet_NaN();
    std::string itemName;
    std::string itemNote;
    std::string author;
    std::string authorName;
    std::string authorScreenName;
    int32_t posId = 0;
    std::optional<std::string> idName;
    bool clickable = false;
    int32_t childIndex = 0;
    bool gameMouseEnabled = true;

protected:
    void onPlayFinished() override;
};
