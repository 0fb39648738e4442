#pragma once
#include <cstdint>
#include <string>

// One column the dragged cards could land on, with the area they overlap it by, which orders the
// candidates of one drop.
class GpuSolitaireCardTarget {
public:
    void setStatus(const std::string& type, int32_t column, double space) {
        this->type = type;
        this->column = column;
        this->space = space;
    }

    std::string type;
    int32_t column = 0;
    double space = 0;
};
