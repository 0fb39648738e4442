#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "general/KeyArray.h"
#include "rt/xml/Element.h"
#include "item/ItemBitmapList.h"
#include "room/RoomItem.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Sprite.h"
#include "rt/net/HttpFault.h"
#include "rt/net/HttpResponse.h"
#include "rt/net/RequestHandle.h"

// The room layer: the container of the game's layers, the room's size and background, the
// start-up gate that reports "loaded", and the holder of the portal's placed items.
//
// Listeners of the scene graph's touch type go to the sprite itself; every other type goes to a
// private dispatcher, which is where the layer sends its own events. Register through RoomViewer
// (not through a base-class pointer) so the routing applies.
class RoomViewer : public rt::gpu::Sprite {
public:
    using ListenerPtr = rt::gpu::EventDispatcher::ListenerPtr;
    using Listener = rt::gpu::EventDispatcher::Listener;

    static constexpr int32_t VER_MIN = 20100912;
    static constexpr int32_t VER_MAX = 20120326;
    static constexpr int MAX_REQUESTS = 5;                  // item records fetched at once
    static constexpr std::size_t MAX_RECORD_BYTES = 4 << 20; // a longer item record is refused
    static inline int32_t BOTTOM_SPACE = 150;

    RoomViewer() = default;
    ~RoomViewer() override;

    ListenerPtr addEventListener(const std::string& type, ListenerPtr listener);
    ListenerPtr addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, const ListenerPtr& listener);

    int32_t roomWidth() const { return _roomWidth; }
    void setRoomWidth(int32_t value);
    int32_t roomHeight() const { return _roomHeight; }
    void setRoomHeight(int32_t value);

    void setBGColor(double cx, double cy, uint32_t col, double al);
    double overlayLevel() const { return alpha(); }
    void setOverlayLevel(double value) { setAlpha(value); }
    bool showItemTip() const { return _showItemTip; }
    void setShowItemTip(bool value) { _showItemTip = value; }

    // The room never scrolls; commands and the shell call these all the same.
    void scrSizeChanged() {}
    void scrollToCenter() {}
    std::optional<rt::gpu::Rectangle> getScrollCenterRect() const { return std::nullopt; }
    double scrollCenterX() const { return 0; }
    double scrollCenterY() const { return 0; }
    std::optional<rt::gpu::Rectangle> getScrollRectFrom(const rt::gpu::Point&) const { return std::nullopt; }
    std::optional<rt::gpu::Point> getScrollCenterFrom(const rt::gpu::Point&) const { return std::nullopt; }

    // The start-up gate. False when the section's ver lies outside VER_MIN..VER_MAX (nothing is
    // sent); "loaded" within the call when nothing is to be fetched; throws
    // std::runtime_error("cannot load item") when an item address is listed.
    bool loadFrom(const KeyArray& keys);
    // Fetches the listed item records, MAX_REQUESTS at a time, through the shared HTTP client
    // (which the shell polls each frame); "loaded" follows the last reply or failure.
    void loadItems();
    // Decodes one item record; "" on success, else the reason. Never throws. The record's
    // sequences 0 and 2 are made to loop for good, and the placed items of its id start.
    std::string loadItemFromString(const std::string& text);

    // Puts every placed item back to its first state: its recorded child index, visible, not
    // clickable, opaque and rewound.
    void resetItems();
    // Gives the item the data of its id when that has loaded, and plays it.
    void startItem(RoomItem& item);
    // The picture of an item's layout material through a palette, mirrored when flipped; null
    // when the id has no data or the palette no such picture.
    std::shared_ptr<rt::draw::BitmapData> getItemBitmapData(double id, bool back, bool flipped, int palette) const;

    // ---- placed items ----
    // A new placed item, appended to the list and added on top of the layer, not touchable.
    std::shared_ptr<RoomItem> addItem();
    // Appends an item to the list without adding it to the layer.
    void addItemEntry(std::shared_ptr<RoomItem> item);
    // Takes the item out of the list and off the layer, and finalizes it; null does nothing.
    void removeItem(const std::shared_ptr<RoomItem>& item);
    // Replaces the placed items by the Item children of a room element.
    void loadFromXml(const rt::xml::Element& room);

    int length() const { return static_cast<int>(itemAnimes.size()); }
    RoomItem& getItem(int n) const { return *itemAnimes.at(static_cast<std::size_t>(n)); }
    std::shared_ptr<RoomItem> findFromPosId(int32_t id) const;
    std::shared_ptr<RoomItem> findFromIdName(const std::string& name) const;
    // The first item whose placement name matches the regular expression; an invalid pattern
    // matches nothing.
    std::shared_ptr<RoomItem> findMatchIdName(const std::string& pattern) const;
    std::vector<std::shared_ptr<RoomItem>> listupFromIdName(const std::string& name) const;
    // The topmost item whose picture is at least amin opaque at a point in the layer's
    // coordinates; in game mode items that take no part in the game's hit tests are passed over.
    std::shared_ptr<RoomItem> getItemAtPos(const rt::gpu::Point& point, int amin = 64, bool gamemode = false) const;

    void showItems(bool visible);
    void resetItemChildIndex();
    // Records each item's present place among the layer's children and sorts the list by it.
    void updateItemOrder();
    void bringItemToFront(const std::shared_ptr<RoomItem>& item);

    // The tooltip of an item: its name in bold, "by" and the author's name, then its note. The
    // portal's texts are escaped, so they show as they are and never act as markup.
    static std::string itemTipHtml(const RoomItem& item);
    // Where a tooltip box shows and hides the text; unset, no tooltip shows.
    std::function<void(const std::string& html)> showItemToolTip;
    std::function<void()> hideItemToolTip;
    int requestsInFlight() const { return static_cast<int>(https.size()); }

    // Decoded items under the item id's decimal text. A record that fails to decode is not
    // registered; its id is remembered apart, so the same id is not fetched again.
    ItemBitmapList itemBmps;
    KeyArray itemUrls;
    bool showFromStart = true;
    bool scrollEnabled = true;
    std::shared_ptr<rt::gpu::Quad> bgShape;

private:
    void doDispatchEvent(const std::string& type);
    void listenToPointer();
    void onTouch(rt::gpu::Event& event);
    void onMouseDown(const rt::gpu::Point& pos);
    void onMouseMove(const rt::gpu::Point& pos);
    void onMouseUp();
    void setCurTipItem(const std::shared_ptr<RoomItem>& item);
    std::shared_ptr<RoomItem> getItemAtMouse(int amin = 64) const;
    std::vector<std::shared_ptr<RoomItem>> listupItemsAtMouse(int amin = 64) const;
    // The item's alpha test at a point given in global coordinates.
    static bool hitsAt(const RoomItem& item, const rt::gpu::Point& global, int amin);
    void clearItems();
    void placeItem(const std::string& value);
    bool getBmpFromWeb();
    void onHTTPResult(uint64_t token, const rt::net::HttpResponse& response);
    void onHTTPFault(uint64_t token, const rt::net::HttpFault& fault);
    void releaseRequest(uint64_t token);
    // The record's item section checked and decoded into a new registry entry; the id it names
    // (NaN when it names none), the reason it failed ("" on success) and whether its data was
    // decoded at all (false when the section itself was refused). With forceRepeat the
    // sequences 0 and 2 of a decoded item loop for good.
    struct RecordResult {
        double id;
        std::string error;
        bool decoded;
    };
    RecordResult readRecord(const std::string& text, bool forceRepeat);
    void hideItems(double id);

    std::vector<std::shared_ptr<RoomItem>> itemAnimes;
    std::set<std::string> _failedIds;
    bool _forceRepeat = true;
    int32_t _roomWidth = 0;
    int32_t _roomHeight = 0;
    bool _showItemTip = true;
    std::map<uint64_t, std::pair<std::string, rt::net::RequestHandle>> _httpDict;   // token: address and request
    std::vector<uint64_t> https;
    uint64_t _nextToken = 1;
    rt::gpu::EventDispatcher _dispatcher;
    // The pointer: the native stage's pointer position as the latest touch left it.
    ListenerPtr _touchListener;
    rt::gpu::Point _mousePos;
    bool mouseDown = false;
    double mouseDownMaxMoved = 0;
    rt::gpu::Point mouseDownPos;
    rt::gpu::Point mouseLastPos;
    std::shared_ptr<RoomItem> fCurTipItem;
};
