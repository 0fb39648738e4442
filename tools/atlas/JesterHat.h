#pragma once
#include <cstdint>

#include "rt/draw/Graphics.h"

namespace atlas {

// The Joker's mark, a three-horned jester's cap with bells, filling a 100 x 100 box. It keeps its
// colours wherever it appears, so the Joker reads the same on its card, its button and its counter.
class JesterHat {
public:
    static void draw(rt::draw::Graphics& g);

private:
    static void horns(rt::draw::Graphics& g, const uint32_t colors[3]);
};

}
