#pragma once
#include <cstdint>
#include <vector>

#include "item/DIB.h"

class ItemStream;

// An item's bank of stored pictures, which layers place on the canvas by their position in it.
class iconDIBList {
public:
    iconDIBList(int32_t canvasWidth, int32_t canvasHeight) : width(canvasWidth), height(canvasHeight) {}

    // Empties the bank and reads an int32 count and that many pictures; with skipbmp each keeps
    // its size and holds no bytes. A count the bytes left cannot hold throws "End of data".
    void loadFromBytes(ItemStream& bytes, int version, bool skipbmp);
    // Copies the whole bank picture, every pixel, into dib at (x, y), clipped to dib; false when
    // the index lies outside the bank.
    bool retrieveDIB(DIB& dib, int32_t index, int32_t x, int32_t y) const;

    std::vector<DIB> items;
    int32_t width;
    int32_t height;
};
