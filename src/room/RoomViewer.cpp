/*
 * Builds a room layer from saved keys or XML and answers which item lies under a point. placeItem
 * adds an item and starts it if its record is in itemBmps; otherwise its address may wait in
 * itemUrls, from which loadItems and getBmpFromWeb start requests, and readRecord starts the
 * waiting items when a record arrives. getBmpFromWeb sends LOADED once nothing is queued or in
 * flight. itemAnimes is searched from its end for the front item, so it has to stay in drawing
 * order, which updateItemOrder restores. Touches become pointer moves, presses and taps.
 */
#include "room/RoomViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>

#include "game/GameSetting.h"
#include "game/QuorvaneEvent.h"
#include "general/IniArray.h"
#include "general/TextNumber.h"
#include "item/ItemBitmap.h"
#include "rt/app/Application.h"
#include "rt/draw/HtmlParser.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/net/HttpClient.h"

namespace {

constexpr std::string_view ITEM_PATH = "as_getitem";
constexpr const char* NO_ITEM_SECTION = "not found item section";
// Item ids are whole numbers from 1 up; past this a double no longer holds every id exactly.
constexpr double MAX_ITEM_ID = 9007199254740992.0;

// NaN fails the first comparison, since it equals nothing; infinity passes it and fails the upper
// bound.
bool isItemId(double id) {
    return std::trunc(id) == id && id >= 1 && id <= MAX_ITEM_ID;
}

// Empty fields are kept, so the count is the commas plus one: "a,,b" gives three, and an empty
// text gives one empty field.
std::vector<std::string> splitFields(const std::string& value) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        size_t comma = value.find(',', start);
        fields.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::string addressTail(const std::string& url) {
    size_t at = url.find(ITEM_PATH);
    return at == std::string::npos ? url : url.substr(at);
}

// The id in an item address ("item=" and digits), or "" when the address has none.
std::string addressItemId(const std::string& url) {
    static const std::regex pattern("item=([0-9]+)");
    std::smatch match;
    return std::regex_search(url, match, pattern) ? match[1].str() : std::string();
}

}

RoomViewer::~RoomViewer() = default;

// Touch listeners sit on the sprite, the rest on the layer's own dispatcher; removeEventListener
// has to choose the same way or it would look for a listener in the wrong place.
RoomViewer::ListenerPtr RoomViewer::addEventListener(const std::string& type, ListenerPtr listener) {
    if (type == rt::gpu::Event::TOUCH) return rt::gpu::Sprite::addEventListener(type, std::move(listener));
    return _dispatcher.addEventListener(type, std::move(listener));
}

RoomViewer::ListenerPtr RoomViewer::addEventListener(const std::string& type, Listener fn) {
    return addEventListener(type, rt::gpu::EventDispatcher::makeListener(std::move(fn)));
}

void RoomViewer::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    if (type == rt::gpu::Event::TOUCH) rt::gpu::Sprite::removeEventListener(type, listener);
    else _dispatcher.removeEventListener(type, listener);
}

void RoomViewer::doDispatchEvent(const std::string& type) {
    // A listener may drop the last owner of the layer; it stays alive until the dispatch is over.
    auto keepAlive = weak_from_this().lock();
    QuorvaneEvent event(this, type);
    _dispatcher.dispatchEvent(event);
}

void RoomViewer::setRoomWidth(int32_t value) {
    if (value == _roomWidth) return;
    _roomWidth = value;
    doDispatchEvent(QuorvaneEvent::RESIZED);
}

void RoomViewer::setRoomHeight(int32_t value) {
    if (value == _roomHeight) return;
    _roomHeight = value;
    doDispatchEvent(QuorvaneEvent::RESIZED);
}

void RoomViewer::setBGColor(double cx, double cy, uint32_t col, double al) {
    int index = -1;
    if (bgShape) {
        if (auto parent = bgShape->parent()) {
            // The old shape's depth is read before it is removed, so the new one, added on top,
            // can be moved down to the same place and not cover the items.
            index = parent->getChildIndex(bgShape.get());
            parent->removeChild(bgShape);
        }
        bgShape->dispose();
    }
    bgShape = std::make_shared<rt::gpu::Quad>(cx, cy, col);
    addChild(bgShape);
    if (index >= 0 && getChildIndex(bgShape.get()) > index) setChildIndex(bgShape, index);
    bgShape->setAlpha(al);
}

// ---- the start-up gate ----

bool RoomViewer::loadFrom(const KeyArray& keys) {
    // Everything old goes before the version is checked, so a refused layout leaves no items.
    itemBmps.clear();
    _failedIds.clear();
    clearItems();
    int32_t ver = TextNumber::toInt32(keys.getInt("ver", 0));
    rt::app::trace("ver:" + std::to_string(ver));
    if (ver < VER_MIN || ver > VER_MAX) return false;
    if (keys.indexOf("i0") < 0 && itemUrls.count() == 0) {
        doDispatchEvent(QuorvaneEvent::LOADED);
        return true;
    }
    // Keys are read up to the first gap: with i0, i1 and i3, the item of i3 is not placed.
    for (int n = 0; keys.indexOf("i" + std::to_string(n)) >= 0; ++n) placeItem(keys.getValue("i" + std::to_string(n)));
    if (itemUrls.count() > 0) {
        // Records come only from the portal server, which start-up never waits for.
        rt::app::trace("load item " + addressTail(itemUrls.data.front().value));
        // The items stay placed and their addresses queued, so loadItems can fetch the records
        // later.
        throw std::runtime_error("cannot load item");
    }
    doDispatchEvent(QuorvaneEvent::LOADED);
    return true;
}

void RoomViewer::placeItem(const std::string& value) {
    std::vector<std::string> fields = splitFields(value);
    // The fields are id, x, y, side, flip and colour, with posId as an optional seventh.
    // "12,40,80,1,0,0,7" puts item 12 at (40, 80), back side, unflipped, with posId 7.
    if (fields.size() < 6) return;
    auto field = [&](size_t i) { return TextNumber::leadingInteger(fields[i]); };

    auto item = addItem();
    item->setVisible(showFromStart);
    item->id = TextNumber::wholeText(fields[0]);
    item->setX(TextNumber::toInt32(field(1)));
    item->setY(TextNumber::toInt32(field(2)));
    item->childIndex = getChildIndex(item.get());
    item->setCurWhen(field(3) == 0 ? 0 : 2);
    item->setHFlip(!(field(4) == 0));
    item->setColor(TextNumber::toInt32(field(5)));
    if (fields.size() > 6) item->posId = TextNumber::toInt32(field(6));
    startItem(*item);

    const std::string key = GameSetting::itemKey(item->id);
    if (itemBmps.findItem(key)) {
        rt::app::trace("skipLoading");
    } else if (!GameSetting::serverURL.empty() && isItemId(item->id)) {
        itemUrls.setValue(key, GameSetting::itemAddress(item->id));
        rt::app::trace("get:" + GameSetting::itemAddress(item->id));
    } else {
        rt::app::trace("skipLoading");
    }
    rt::app::trace("itemLoading:" + key);
}

void RoomViewer::clearItems() {
    for (const auto& item : itemAnimes) {
        // An item listed by addItemEntry may lie in another container, so only children of this
        // layer are removed here.
        if (item->parent().get() == this) removeChild(item);
        item->finalize();
    }
    itemAnimes.clear();
}

void RoomViewer::resetItems() {
    for (const auto& item : itemAnimes) {
        if (item->parent().get() == this && item->childIndex < numChildren()) setChildIndex(item, item->childIndex);
        item->setVisible(true);
        item->clickable = false;
        item->setAlpha(1);
        item->rewind();
    }
}

void RoomViewer::startItem(RoomItem& item) {
    std::shared_ptr<ItemBitmap> data = itemBmps.findItemId(item.id);
    if (!data) return;
    item.loadFrom(data);
    // Not a needless line: placeItem and loadFromXml choose the side before any record is loaded,
    // so the choice is set again for the data just loaded.
    item.setCurWhen(item.curWhen());
    item.play();
}

std::shared_ptr<rt::draw::BitmapData> RoomViewer::getItemBitmapData(double id, bool back, bool flipped, int palette) const {
    std::shared_ptr<ItemBitmap> data = itemBmps.findItemId(id);
    if (!data) return nullptr;
    ItemBitmap::Bitmap picture = data->getMaterial(palette, data->getLayoutIndex(back), true);
    if (!picture || !flipped) return picture;
    // A mirrored picture is a new bitmap; the plain one is returned just as getMaterial gave it.
    return std::make_shared<rt::draw::BitmapData>(ItemBitmap::mirrorImage(*picture));
}

// A NaN id matches no item, not even one whose own id is NaN.
void RoomViewer::hideItems(double id) {
    for (const auto& item : itemAnimes)
        if (item->id == id) item->setVisible(false);
}

// ---- the web fetch ----

void RoomViewer::loadItems() {
    // Walks backwards so an erase does not shift the entries still to be checked. Addresses whose
    // record is loaded or has already failed are dropped; one without an id stays.
    for (int i = itemUrls.count() - 1; i >= 0; --i) {
        const std::string id = addressItemId(itemUrls.data[i].value);
        if (!id.empty() && (itemBmps.findItem(id) || _failedIds.count(id))) itemUrls.data.erase(itemUrls.data.begin() + i);
    }
    if (GameSetting::serverURL.empty()) return;
    _forceRepeat = false;
    // Fills the free request slots; later requests start as a reply or fault calls getBmpFromWeb
    // again. The loop also ends when that call finds the queue empty.
    for (int started = 0; started < MAX_REQUESTS && requestsInFlight() < MAX_REQUESTS && getBmpFromWeb(); ++started) {}
}

// Starts the next queued request and tells whether one was started. With the queue empty, the last
// request to finish finds https empty too and sends LOADED, so releaseRequest has to come before
// this call.
bool RoomViewer::getBmpFromWeb() {
    if (itemUrls.count() == 0) {
        if (https.empty()) {
            _httpDict.clear();
            doDispatchEvent(QuorvaneEvent::LOADED);
        }
        return false;
    }
    const std::string url = itemUrls.data.front().value;
    itemUrls.data.erase(itemUrls.data.begin());
    if (!isWebAddress(url)) {
        // Records come from the portal server only: a listed file or other scheme is never opened.
        rt::app::trace("not a web address: " + url);
        return getBmpFromWeb();
    }
    const uint64_t token = _nextToken++;
    // The handles live in _httpDict, so a released layer cancels its requests before any reply.
    auto request = rt::net::HttpClient::shared().get(
        {url, std::nullopt},
        [this, token](const rt::net::HttpResponse& response) { onHTTPResult(token, response); },
        [this, token](const rt::net::HttpFault& fault) { onHTTPFault(token, fault); });
    // The callbacks look up their request by this token, so they count on it being recorded here
    // before they run.
    https.push_back(token);
    _httpDict.emplace(token, std::make_pair(url, std::move(request)));
    return true;
}

void RoomViewer::releaseRequest(uint64_t token) {
    https.erase(std::remove(https.begin(), https.end(), token), https.end());
    _httpDict.erase(token);
}

void RoomViewer::onHTTPResult(uint64_t token, const rt::net::HttpResponse& response) {
    RecordResult record;
    if (response.bytes.size() > MAX_RECORD_BYTES) {
        rt::app::trace("error(100): item record of " + std::to_string(response.bytes.size()) + " bytes refused");
        record = {std::numeric_limits<double>::quiet_NaN(), "too large", false};
    } else {
        record = readRecord(response.text(), _forceRepeat);
        if (record.error == NO_ITEM_SECTION) rt::app::trace("error(100)");
        else if (!record.decoded && !record.error.empty()) rt::app::trace("error(107)");
    }
    // A record that fails hides the items of the id it names; one without an id hides nothing.
    if (record.decoded && !record.error.empty()) rt::app::trace("error(128): " + record.error);
    if (!record.error.empty()) hideItems(record.id);
    releaseRequest(token);
    rt::app::trace("itemLoaded " + (std::isnan(record.id) ? std::string() : GameSetting::itemKey(record.id)));
    // Has to come last: a LOADED listener may drop the last owner of the layer, so no member may
    // be used after this call.
    getBmpFromWeb();
}

void RoomViewer::onHTTPFault(uint64_t token, const rt::net::HttpFault& fault) {
    auto it = _httpDict.find(token);
    // The address is read from _httpDict before releaseRequest erases it. A fault hides no items.
    rt::app::trace((it == _httpDict.end() ? std::string() : it->second.first) + " " + fault.message);
    releaseRequest(token);
    getBmpFromWeb();
}

// ---- item records ----

std::string RoomViewer::loadItemFromString(const std::string& text) {
    rt::app::trace("load ini");
    if (text.size() > MAX_RECORD_BYTES) return "item record is too large";
    // Passes true, so the idle sequences of a record loaded this way loop without a limit.
    return readRecord(text, true).error;
}

// The third value of the result tells how far it got: false when refused before decoding, true
// once loadItem has run, whose failure then shows as a filled error. The id goes along with an
// error so that the caller can hide its items.
RoomViewer::RecordResult RoomViewer::readRecord(const std::string& text, bool forceRepeat) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    IniArray ini;
    ini.loadFrom(text);
    const IniArray::Section* section = ini.findSection("item");
    if (!section) return {none, NO_ITEM_SECTION, false};
    const std::string author = KeyArray::lowerName(section->keys.getValue("author"));
    const double id = section->keys.getInt("id");
    if (author.empty()) return {id, "author is empty", false};
    if (!isItemId(id)) return {id, "id is null", false};
    rt::app::trace("load ItemBitmap");
    const std::string key = GameSetting::itemKey(id);
    std::string error;
    std::shared_ptr<ItemBitmap> item = itemBmps.loadItem(key, section->keys, error);
    if (!item) {
        // Remembered so that loadItems does not ask for the same record again; loadFrom forgets
        // it.
        _failedIds.insert(key);
        return {id, error, true};
    }
    if (forceRepeat) {
        for (int when : {ItemBitmap::ICON_WHEN_NORMAL, ItemBitmap::ICON_WHEN_BACK}) {
            item->frames[size_t(when)].repeated = true;
            item->frames[size_t(when)].repeatCount = 0;
        }
    }
    // One record serves every placed item of its id. The repeat settings above have to be changed
    // before the items start with them.
    for (const auto& placed : itemAnimes)
        if (placed->id == id) startItem(*placed);
    return {id, "", true};
}

// ---- placed items ----

std::shared_ptr<RoomItem> RoomViewer::addItem() {
    auto item = std::make_shared<RoomItem>();
    // Items take no touches themselves; the layer finds them by testing pixels.
    item->setTouchable(false);
    itemAnimes.push_back(item);
    addChild(item);
    item->childIndex = getChildIndex(item.get());
    listenToPointer();
    return item;
}

// Only lists the item, without adding it to this layer, which is why other methods compare an
// item's parent with this.
void RoomViewer::addItemEntry(std::shared_ptr<RoomItem> item) {
    if (item) itemAnimes.push_back(std::move(item));
}

void RoomViewer::removeItem(const std::shared_ptr<RoomItem>& item) {
    if (!item) return;
    std::erase(itemAnimes, item);
    if (fCurTipItem == item) fCurTipItem = nullptr;
    if (item->parent().get() == this) removeChild(item);
    item->finalize();
}

// Starts only items whose record is already loaded; nothing is queued here, so the others wait
// until readRecord gets their record.
void RoomViewer::loadFromXml(const rt::xml::Element& room) {
    clearItems();
    for (const rt::xml::Element& node : room.children("Item")) {
        auto item = addItem();
        if (auto name = node.attribute("Name")) item->idName = *name;
        item->id = TextNumber::wholeText(node.text());
        item->setX(TextNumber::toInt32(TextNumber::leadingInteger(node.attribute("X").value_or(""))));
        item->setY(TextNumber::toInt32(TextNumber::leadingInteger(node.attribute("Y").value_or(""))));
        item->childIndex = getChildIndex(item.get());
        const std::string back = node.attribute("Backside").value_or("0");
        item->setCurWhen(back == "0" ? 0 : 2);
        // Flip needs exactly "1", while any Backside other than "0" means the back.
        item->setHFlip(node.attribute("Flip").value_or("") == "1");
        if (auto color = node.attribute("Color")) item->setColor(TextNumber::toInt32(TextNumber::leadingInteger(*color)));
        if (auto pos = node.attribute("ID")) item->posId = TextNumber::toInt32(TextNumber::leadingInteger(*pos));
        startItem(*item);
    }
}

// Gives the first match in list order; posId is 0 where none was set, so 0 finds such an item.
std::shared_ptr<RoomItem> RoomViewer::findFromPosId(int32_t id) const {
    for (const auto& item : itemAnimes)
        if (item->posId == id) return item;
    return nullptr;
}

std::shared_ptr<RoomItem> RoomViewer::findFromIdName(const std::string& name) const {
    // An item without an idName never matches, not even an empty name.
    for (const auto& item : itemAnimes)
        if (item->idName == name) return item;
    return nullptr;
}

std::shared_ptr<RoomItem> RoomViewer::findMatchIdName(const std::string& pattern) const {
    std::regex re;
    try {
        re = std::regex(pattern);
    } catch (const std::regex_error&) {
        return nullptr;
    }
    // Searches within the name, so "door" also finds "frontdoor1".
    for (const auto& item : itemAnimes)
        if (item->idName && std::regex_search(*item->idName, re)) return item;
    return nullptr;
}

std::vector<std::shared_ptr<RoomItem>> RoomViewer::listupFromIdName(const std::string& name) const {
    std::vector<std::shared_ptr<RoomItem>> found;
    for (const auto& item : itemAnimes)
        if (item->idName == name) found.push_back(item);
    return found;
}

// Goes through global coordinates, so it works for an item in any container.
bool RoomViewer::hitsAt(const RoomItem& item, const rt::gpu::Point& global, int amin) {
    const rt::gpu::Point local = item.globalToLocal(global);
    return item.hitPixel(local.x, local.y, amin);
}

std::shared_ptr<RoomItem> RoomViewer::getItemAtPos(const rt::gpu::Point& point, int amin, bool gamemode) const {
    const rt::gpu::Point global = localToGlobal(point);
    for (auto it = itemAnimes.rbegin(); it != itemAnimes.rend(); ++it) {
        const RoomItem& item = **it;
        if (!item.visible() || item.alpha() == 0 || (gamemode && !item.gameMouseEnabled)) continue;
        // An amin of 64 is passed on as 63, and 1 or less as 0; getItemAtMouse passes its value
        // unchanged.
        if (hitsAt(item, global, std::max(0, amin - 1))) return *it;
    }
    return nullptr;
}

std::shared_ptr<RoomItem> RoomViewer::getItemAtMouse(int amin) const {
    for (auto it = itemAnimes.rbegin(); it != itemAnimes.rend(); ++it)
        if ((*it)->visible() && hitsAt(**it, _mousePos, amin)) return *it;
    return nullptr;
}

std::vector<std::shared_ptr<RoomItem>> RoomViewer::listupItemsAtMouse(int amin) const {
    std::vector<std::shared_ptr<RoomItem>> found;
    for (auto it = itemAnimes.rbegin(); it != itemAnimes.rend(); ++it) {
        if (!(*it)->visible() || !hitsAt(**it, _mousePos, amin)) continue;
        found.push_back(*it);
        if (hitsAt(**it, _mousePos, 255)) break;   // opaque here: it hides the items below
    }
    return found;
}

void RoomViewer::showItems(bool visible) {
    for (const auto& item : itemAnimes) item->setVisible(visible);
}

void RoomViewer::resetItemChildIndex() {
    for (const auto& item : itemAnimes)
        if (item->parent().get() == this && item->childIndex >= 0 && item->childIndex < numChildren())
            setChildIndex(item, item->childIndex);
}

void RoomViewer::updateItemOrder() {
    for (const auto& item : itemAnimes)
        if (auto container = item->parent()) item->childIndex = container->getChildIndex(item.get());
    // The indexes are refreshed first and then sorted by. The sort is stable, as items in
    // different containers can share an index and then keep their order.
    std::stable_sort(itemAnimes.begin(), itemAnimes.end(),
                     [](const auto& a, const auto& b) { return a->childIndex < b->childIndex; });
}

void RoomViewer::bringItemToFront(const std::shared_ptr<RoomItem>& item) {
    if (!item || item->parent().get() != this) return;
    int top = 0;
    for (const auto& placed : itemAnimes)
        if (placed->parent().get() == this) top = std::max(top, getChildIndex(placed.get()));
    // Raised only to the highest place an item holds: with items at 1, 2 and 3 and another child
    // at 4, the item at 1 goes to 3. Neither childIndex nor the list changes, so updateItemOrder
    // is needed before searches follow the new order.
    if (getChildIndex(item.get()) != top) setChildIndex(item, top);
}

std::string RoomViewer::itemTipHtml(const RoomItem& item) {
    using rt::draw::HtmlParser;
    // Names and notes come from records, so they are escaped to show as text.
    return "<b>" + HtmlParser::escape(item.itemName) + "</b><p align=\"right\">by <b>" +
           HtmlParser::escape(item.authorName) + "</b></p><p align=\"left\">" + HtmlParser::escape(item.itemNote) +
           "</p>";
}

// ---- the pointer ----

void RoomViewer::listenToPointer() {
    if (_touchListener) return;
    // Touches anywhere on the layer move the pointer; the layer's own handlers make taps of them.
    _touchListener = addEventListener(rt::gpu::Event::TOUCH, [this](rt::gpu::Event& e) { onTouch(e); });
}

void RoomViewer::onTouch(rt::gpu::Event& event) {
    auto* touches = dynamic_cast<rt::gpu::TouchEvent*>(&event);
    if (!touches) return;
    auto touch = touches->getTouch(this);
    if (!touch) return;
    const rt::gpu::Point pos{touch->globalX(), touch->globalY()};
    switch (touch->phase()) {
    case rt::gpu::TouchPhase::Began: onMouseDown(pos); break;
    case rt::gpu::TouchPhase::Moved: onMouseMove(pos); break;
    case rt::gpu::TouchPhase::Ended:
        // Sets the release point without onMouseMove, so the tap is tested where the finger left,
        // but the last jump does not add to the distance moved.
        _mousePos = pos;
        onMouseUp();
        break;
    default: onMouseMove(pos); break;
    }
}

// A finger brings the pointer to the press point at once, as a mouse moves there before it is
// pressed: the item under it shows its tooltip until the finger moves away from it.
void RoomViewer::onMouseDown(const rt::gpu::Point& pos) {
    // Has to run before mouseDown is set: while pressed, onMouseMove drops the tooltip and looks
    // for no item.
    if (!mouseDown) onMouseMove(pos);
    rt::app::trace("room:mouseDown");
    _mousePos = pos;
    mouseDown = true;
    mouseDownPos = pos;
    mouseLastPos = pos;
    mouseDownMaxMoved = 0;
}

void RoomViewer::onMouseMove(const rt::gpu::Point& pos) {
    _mousePos = pos;
    if (mouseDown) {
        // Keeps the largest distance on either axis, so a drag of 10 pixels that returns to its
        // start still counts 10 and makes no tap.
        mouseDownMaxMoved = std::max({mouseDownMaxMoved, std::abs(pos.x - mouseDownPos.x), std::abs(pos.y - mouseDownPos.y)});
        if (fCurTipItem) setCurTipItem(nullptr);
        mouseLastPos = pos;
        return;
    }
    auto item = getItemAtMouse(64);
    if (item == fCurTipItem) return;
    if (_showItemTip) {
        if (!item && hideItemToolTip) hideItemToolTip();
        if (item && showItemToolTip) showItemToolTip(itemTipHtml(*item));
    }
    fCurTipItem = item;
}

void RoomViewer::setCurTipItem(const std::shared_ptr<RoomItem>& item) {
    if (!item && hideItemToolTip) hideItemToolTip();
    fCurTipItem = item;
}

void RoomViewer::onMouseUp() {
    rt::app::trace("room:mouseUp");
    // Up to 3 pixels on each axis is a tap; 4 is a drag.
    if (mouseDownMaxMoved <= 3) {
        std::vector<std::shared_ptr<RoomItem>> hit = listupItemsAtMouse(1);
        // Filtered after listing, so an opaque item that is not clickable still shields those
        // behind it.
        std::erase_if(hit, [](const auto& item) { return !item->clickable; });
        // The event gives the press point in the layer's coordinates, while the items were tested
        // at the release point.
        const rt::gpu::Point at = globalToLocal(mouseDownPos);
        QuorvaneEvent event(hit.empty() ? std::any() : std::any(hit), hit.empty() ? "miss" : "getitem");
        event.xInRoom = at.x;
        event.yInRoom = at.y;
        _dispatcher.dispatchEvent(event);
    }
    mouseDown = false;
}
