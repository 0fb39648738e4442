#pragma once
#include <memory>
#include <string>
#include <vector>

#include "item/objframe/ObjFrameCollectionItem.h"

class ItemStream;

// An item's object definitions, in stored order.
class ObjFrameCollection {
public:
    static constexpr int32_t OBJTRACKTYPE_LINEAR = 0;
    static constexpr int32_t ICONOBJECT_VER = 101;   // the newest block this reader knows
    static constexpr const char* NEWER_BLOCK_ERROR = "最新版のプログラムに更新してください";

    ObjFrameCollection() = default;
    ObjFrameCollection(const ObjFrameCollection&) = delete;
    ObjFrameCollection& operator=(const ObjFrameCollection&) = delete;

    int length() const { return int(_items.size()); }
    ObjFrameCollectionItem& getItem(int n) const { return *_items.at(size_t(n)); }
    void clear() { _items.clear(); }
    ObjFrameCollectionItem& add();
    ObjFrameCollectionItem* findFromName(const std::string& name) const;
    // Replaces the contents with a block read from the bytes. Throws NEWER_BLOCK_ERROR for a
    // block newer than ICONOBJECT_VER (the list stays empty) and "End of data" when the bytes
    // end early (the definitions read so far stay).
    void loadFromStream(ItemStream& bytes);
    bool equals(const ObjFrameCollection& other) const;
    void assign(const ObjFrameCollection& other);

private:
    std::vector<std::unique_ptr<ObjFrameCollectionItem>> _items;
};
