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
#include "rt/gpu/Event.h"
#include "rt/net/HttpClient.h"

namespace {

constexpr std::string_view ITEM_PATH = "as_getitem";
constexpr const char* NO_ITEM_SECTION = "not found item section";
// Item ids are whole numbers from 1 up; past this a double no longer holds every id exactly.
constexpr double MAX_ITEM_ID = 9007199254740992.0;

bool isItemId(double id) {
    return std::trunc(id) == id && id >= 1 && id <= MAX_ITEM_ID;
}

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
    for (int n = 0; keys.indexOf("i" + std::to_string(n)) >= 0; ++n) placeItem(keys.getValue("i" + std::to_string(n)));
    if (itemUrls.count() > 0) {
        // Records come only from the portal server, which start-up never waits for.
        rt::app::trace("load item " + addressTail(itemUrls.data.front().value));
        throw std::runtime_error("cannot load item");
    }
    doDispatchEvent(QuorvaneEvent::LOADED);
    return true;
}

void RoomViewer::placeItem(const std::string& value) {
    std::vector<std::string> fields = splitFields(value);
    if (fields.size() < 6) return;
    auto field = [&](size_t i) { return TextNumber::leadingInteger(fields[i]); };

    auto item = std::make_shared<RoomItem>();
    item->setVisible(showFromStart);
    item->setTouchable(false);
    addChild(item);
    item->id = TextNumber::wholeText(fields[0]);
    item->setX(TextNumber::toInt32(field(1)));
    item->setY(TextNumber::toInt32(field(2)));
    item->childIndex = getChildIndex(item.get());
    item->setCurWhen(field(3) == 0 ? 0 : 2);
    item->setHFlip(!(field(4) == 0));
    item->setColor(TextNumber::toInt32(field(5)));
    if (fields.size() > 6) item->posId = TextNumber::toInt32(field(6));
    itemAnimes.push_back(item);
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
    item.setCurWhen(item.curWhen());
    item.play();
}

std::shared_ptr<rt::draw::BitmapData> RoomViewer::getItemBitmapData(double id, bool back, bool flipped, int palette) const {
    std::shared_ptr<ItemBitmap> data = itemBmps.findItemId(id);
    if (!data) return nullptr;
    ItemBitmap::Bitmap picture = data->getMaterial(palette, data->getLayoutIndex(back), true);
    if (!picture || !flipped) return picture;
    return std::make_shared<rt::draw::BitmapData>(ItemBitmap::mirrorImage(*picture));
}

void RoomViewer::hideItems(double id) {
    for (const auto& item : itemAnimes)
        if (item->id == id) item->setVisible(false);
}

// ---- the web fetch ----

void RoomViewer::loadItems() {
    for (int i = itemUrls.count() - 1; i >= 0; --i) {
        const std::string id = addressItemId(itemUrls.data[i].value);
        if (!id.empty() && (itemBmps.findItem(id) || _failedIds.count(id))) itemUrls.data.erase(itemUrls.data.begin() + i);
    }
    if (GameSetting::serverURL.empty()) return;
    _forceRepeat = false;
    for (int started = 0; started < MAX_REQUESTS && requestsInFlight() < MAX_REQUESTS && getBmpFromWeb(); ++started) {}
}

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
    getBmpFromWeb();
}

void RoomViewer::onHTTPFault(uint64_t token, const rt::net::HttpFault& fault) {
    auto it = _httpDict.find(token);
    rt::app::trace((it == _httpDict.end() ? std::string() : it->second.first) + " " + fault.message);
    releaseRequest(token);
    getBmpFromWeb();
}

// ---- item records ----

std::string RoomViewer::loadItemFromString(const std::string& text) {
    rt::app::trace("load ini");
    if (text.size() > MAX_RECORD_BYTES) return "item record is too large";
    return readRecord(text, true).error;
}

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
        _failedIds.insert(key);
        return {id, error, true};
    }
    if (forceRepeat) {
        for (int when : {ItemBitmap::ICON_WHEN_NORMAL, ItemBitmap::ICON_WHEN_BACK}) {
            item->frames[size_t(when)].repeated = true;
            item->frames[size_t(when)].repeatCount = 0;
        }
    }
    for (const auto& placed : itemAnimes)
        if (placed->id == id) startItem(*placed);
    return {id, "", true};
}
