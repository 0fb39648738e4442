#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "general/KeyArray.h"

class ItemBitmap;

// The registry of loaded items, in the order they were added, keyed by the item id's text.
// Ids need not be unique: every lookup finds the first entry.
class ItemBitmapList {
public:
    void clear() { _entries.clear(); }
    int length() const { return int(_entries.size()); }
    const std::string& getId(int n) const { return _entries.at(size_t(n)).first; }
    const std::shared_ptr<ItemBitmap>& getItem(int n) const { return _entries.at(size_t(n)).second; }
    int indexOfName(const std::string& id) const;
    int indexOf(const ItemBitmap* item) const;
    std::shared_ptr<ItemBitmap> findItem(const std::string& id) const;
    std::shared_ptr<ItemBitmap> findItemId(double id) const;
    std::shared_ptr<ItemBitmap> addItem(const std::string& id);
    void deleteItem(const ItemBitmap* item);
    // The other registry's entries appended in its order; the items are shared.
    void addItems(const ItemBitmapList& other);

    // Decodes an item record's keys into a new entry under the id. On success the entry stays
    // and is returned; on any failure, returned false or thrown by the reader, the registry is
    // left as it was and error holds the reason. Never throws.
    std::shared_ptr<ItemBitmap> loadItem(const std::string& id, const KeyArray& keys, std::string& error,
                                         bool skipbmp = false);

private:
    std::vector<std::pair<std::string, std::shared_ptr<ItemBitmap>>> _entries;
};
