#pragma once
#include <vector>

#include "item/frame/OptionMenu.h"

class ItemStream;

// The options of a message record.
class OptionMenus {
public:
    static constexpr int CUR_OPTIONVER = 100;   // the newest option block this reader knows

    int length() const { return int(_items.size()); }
    OptionMenu& getItem(int n) { return _items.at(size_t(n)); }
    const OptionMenu& getItem(int n) const { return _items.at(size_t(n)); }
    OptionMenu& add(int /*type: every option is a text option*/) { return _items.emplace_back(); }
    // False, with nothing more read, for a block newer than CUR_OPTIONVER.
    bool loadFrom(ItemStream& buff);
    bool equals(const OptionMenus& p) const;
    void assign(const OptionMenus& p) { _items = p._items; }
    bool operator==(const OptionMenus& p) const { return equals(p); }

private:
    std::vector<OptionMenu> _items;
};
