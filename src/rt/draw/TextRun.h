#pragma once
#include <cstddef>
#include "rt/draw/TextFormat.h"

namespace rt::draw {

// A stretch [begin, end) of a text's UTF-8 bytes in one resolved format.
struct TextRun {
    size_t begin = 0;
    size_t end = 0;
    TextFormat format;
};

}
