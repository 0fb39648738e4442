#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "item/AnimeBitmap.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

class ItemBitmap;

// An item placed in the room: the item player with the placement and author fields the room
// layer sets and reads. A looping action sequence ends at the first end of a pass after ten
// seconds and the item returns to the idle sequence of the same side.
class RoomItem : public AnimeBitmap {
public:
    static constexpr int32_t ACTION_TIME_LIMIT = 10000;

    static constexpr uint32_t SELECTED_COLOR1 = 0x037ABD;
    static constexpr uint32_t SELECTED_COLOR2 = 0xBAE5FE;
    static constexpr double SELECTED_BLINK_SECONDS = 0.25;

    ~RoomItem() override;

    void loadFrom(std::shared_ptr<ItemBitmap> iBmp);
    // A blinking one-pixel ring just outside the current picture's shape, laid over the item in
    // its parent; shown only while the item lies in a container.
    bool showSelectedFrame() const { return static_cast<bool>(_selectedFrame); }
    void setShowSelectedFrame(bool value);
    // Hides the selection ring, then releases the player.
    void finalize() override;
    // Pointer over and out handlers for a caller that registers them: each traces the item's
    // name followed by "over" or "out".
    void onMouseOver(rt::gpu::Event& event);
    void onMouseOut(rt::gpu::Event& event);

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
    std::string parentName;   // carried for the item's owner; nothing here reads it
    int32_t price = 0;        // carried for the item's owner; nothing here reads it

protected:
    void onPlayFinished() override;

private:
    void buildSelectedFrame();

    std::shared_ptr<rt::gpu::Sprite> _selectedFrame;
    std::shared_ptr<rt::gpu::Image> _selectedImage;
    rt::tween::Handle _selectedTint;
};
