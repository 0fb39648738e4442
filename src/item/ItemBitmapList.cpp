/*
 * Keeps loaded items in a vector of id and shared pointer pairs that is searched from the front.
 * Lookups by id go through indexOfName and removals through indexOf, which compares pointers
 * instead. loadItem adds an empty entry, fills it in place and takes it out again if decoding
 * fails.
 */
#include "item/ItemBitmapList.h"

#include <algorithm>

#include "game/GameSetting.h"
#include "item/ItemBitmap.h"

int ItemBitmapList::indexOfName(const std::string& id) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == id; });
    return it == _entries.end() ? -1 : int(it - _entries.begin());
}

int ItemBitmapList::indexOf(const ItemBitmap* item) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.second.get() == item; });
    return it == _entries.end() ? -1 : int(it - _entries.begin());
}

std::shared_ptr<ItemBitmap> ItemBitmapList::findItem(const std::string& id) const {
    const int n = indexOfName(id);
    return n < 0 ? nullptr : getItem(n);
}

std::shared_ptr<ItemBitmap> ItemBitmapList::findItemId(double id) const { return findItem(GameSetting::itemKey(id)); }

std::shared_ptr<ItemBitmap> ItemBitmapList::addItem(const std::string& id) {
    _entries.emplace_back(id, std::make_shared<ItemBitmap>());
    return _entries.back().second;
}

void ItemBitmapList::deleteItem(const ItemBitmap* item) {
    const int n = indexOf(item);
    // An item listed twice loses just its first entry.
    if (n >= 0) _entries.erase(_entries.begin() + n);
}

void ItemBitmapList::addItems(const ItemBitmapList& other) {
    // Inserting a vector's own range into itself is undefined, since growth invalidates the source
    // iterators.
    const auto copy = other._entries;   // the other registry may be this one
    _entries.insert(_entries.end(), copy.begin(), copy.end());
}

std::shared_ptr<ItemBitmap> ItemBitmapList::loadItem(const std::string& id, const KeyArray& keys, std::string& error,
                                                     bool skipbmp) {
    std::shared_ptr<ItemBitmap> item = addItem(id);
    try {
        if (item->loadFrom(keys, skipbmp)) {
            error.clear();
            return item;
        }
        error = item->lastError;
    } catch (const std::exception& e) {
        item->lastError = error = e.what();
    }
    // Removal goes by pointer, so an earlier entry with the same id stays.
    deleteItem(item.get());
    return nullptr;
}
