#pragma once

namespace rt::gpu {

// How a display object's pixels combine with what lies below. Auto takes the parent's mode.
enum class BlendMode { Auto, Normal, Add, Multiply, Modulate, None };

// Blend factor codes of the particle configuration (the classic GL constants).
struct BlendFactor {
    static constexpr int ZERO = 0;
    static constexpr int ONE = 1;
    static constexpr int SRC_COLOR = 0x300;
    static constexpr int ONE_MINUS_SRC_COLOR = 0x301;
    static constexpr int SRC_ALPHA = 0x302;
    static constexpr int ONE_MINUS_SRC_ALPHA = 0x303;
    static constexpr int DST_ALPHA = 0x304;
    static constexpr int ONE_MINUS_DST_ALPHA = 0x305;
    static constexpr int DST_COLOR = 0x306;
    static constexpr int ONE_MINUS_DST_COLOR = 0x307;
};

// The nearest blend mode the renderer offers for a source/destination factor pair.
BlendMode blendModeForFactors(int source, int destination);

}
