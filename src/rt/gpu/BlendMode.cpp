/*
 * Maps a pair of blend factors to a mode, with Normal for pairs no test matches.
 */
#include "rt/gpu/BlendMode.h"

namespace rt::gpu {

BlendMode blendModeForFactors(int source, int destination) {
    using F = BlendFactor;
    if (source == F::ONE && destination == F::ZERO) return BlendMode::None;
    // The source factor does not matter here, so SRC_ALPHA with ONE also adds.
    if (destination == F::ONE) return BlendMode::Add;
    if ((source == F::DST_COLOR && destination == F::ZERO) || (source == F::ZERO && destination == F::SRC_COLOR))
        return BlendMode::Modulate;
    if (source == F::DST_COLOR && destination == F::ONE_MINUS_SRC_ALPHA) return BlendMode::Multiply;
    return BlendMode::Normal;
}

}
