#pragma once
#include <string>
#include <vector>

#include "rt/draw/BitmapData.h"

namespace wallpapers {

// One picture showing many small ones in a grid, each with its caption under it, for looking
// over a whole set at once.
class ContactSheet {
public:
    ContactSheet(int columns, int cellSize);
    void add(const rt::draw::BitmapData& picture, const std::string& caption);
    rt::draw::BitmapData render() const;

private:
    struct Entry {
        rt::draw::BitmapData picture;
        std::string caption;
    };

    int _columns;
    int _cellSize;
    std::vector<Entry> _entries;
};

}
