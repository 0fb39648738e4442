#pragma once

typedef struct _cairo cairo_t;

namespace rt::draw::detail {

// What the native display list paints on: a cairo context, which stays out of the public headers.
struct Canvas {
    cairo_t* cr = nullptr;
};

}
