#pragma once

namespace rt::gpu {

// How a display object's pixels combine with what lies below. Auto takes the parent's mode.
enum class BlendMode { Auto, Normal, Add, Multiply, Modulate, None };

}
