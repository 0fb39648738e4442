#include "item/objframe/ObjFrameCollection.h"

#include <algorithm>
#include <stdexcept>

#include "item/ItemStream.h"

ObjFrameCollectionItem& ObjFrameCollection::add() {
    _items.push_back(std::make_unique<ObjFrameCollectionItem>(this));
    return *_items.back();
}

ObjFrameCollectionItem* ObjFrameCollection::findFromName(const std::string& name) const {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& i) { return i->name == name; });
    return it == _items.end() ? nullptr : it->get();
}

void ObjFrameCollection::loadFromStream(ItemStream& bytes) {
    clear();
    const int32_t version = bytes.readInt32();
    if (version > ICONOBJECT_VER) throw std::runtime_error(NEWER_BLOCK_ERROR);
    const int32_t count = bytes.readInt32();
    // No room is set aside for the count: each record takes its bytes, so a false count ends
    // in "End of data" with the definitions read so far kept.
    for (int32_t i = 0; i < count; ++i) add().loadFromStream(bytes, version);
}

bool ObjFrameCollection::equals(const ObjFrameCollection& other) const {
    return std::equal(_items.begin(), _items.end(), other._items.begin(), other._items.end(),
                      [](const auto& a, const auto& b) { return a->equals(*b); });
}

void ObjFrameCollection::assign(const ObjFrameCollection& other) {
    if (&other == this) return;
    clear();
    for (const auto& i : other._items) add().assign(*i);
}
