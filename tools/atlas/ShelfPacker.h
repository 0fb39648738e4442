#pragma once
#include <optional>
#include <vector>

namespace atlas {

// Places rectangles on a sheet in shelves, tallest first, each with a gutter around it so that
// filtering at a region's edge never picks up its neighbour.
class ShelfPacker {
public:
    struct Size {
        int width;
        int height;
    };
    struct Place {
        int x;
        int y;
    };
    struct Layout {
        int sheetWidth;
        int sheetHeight;
        std::vector<Place> places;   // in the order of the sizes given
    };

    static constexpr int GUTTER = 2;
    static constexpr int MAX_SIDE = 2048;

    // The smallest power-of-two sheet (each side at most MAX_SIDE) that holds every rectangle;
    // throws std::runtime_error when even the largest does not.
    static Layout pack(const std::vector<Size>& sizes);
    // The places on a sheet of the given size, or nothing when the rectangles do not fit.
    static std::optional<std::vector<Place>> tryPack(const std::vector<Size>& sizes, int sheetWidth, int sheetHeight);
};

}
