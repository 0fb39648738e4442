#pragma once
#include <cstdint>
#include "rt/gpu/DisplayObject.h"
#include "rt/gpu/Vertex.h"

namespace rt::gpu {

// A rectangle of plain colour, one colour per corner (0xRRGGBB). Hit-testable even at alpha 0,
// so a transparent quad can take touches (modal backings).
class Quad : public DisplayObject {
public:
    static constexpr int TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, BOTTOM_RIGHT = 3;

    Quad(double width, double height, uint32_t color = 0xFFFFFF);

    uint32_t color() const { return _colors[TOP_LEFT]; }
    virtual void setColor(uint32_t rgb);                       // all four corners
    uint32_t vertexColor(int corner) const { return _colors[corner]; }
    void setVertexColor(int corner, uint32_t rgb) { assignShown(_colors[corner], rgb & 0xFFFFFF); }
    double vertexAlpha(int corner) const { return _alphas[corner]; }
    void setVertexAlpha(int corner, double alpha) { assignShown(_alphas[corner], alpha); }

    // The unscaled size of the rectangle in own coordinates.
    double localWidth() const { return _localWidth; }
    double localHeight() const { return _localHeight; }
    void setLocalSize(double width, double height);

    Rectangle bounds(const DisplayObject* targetSpace) const override;
    void render(detail::Painter& painter) override;

protected:
    bool hitsContent(const Point& local) const override;
    void fillCorners(Vertex (&corners)[4]) const;              // positions and colours

private:
    double _localWidth;
    double _localHeight;
    uint32_t _colors[4];
    double _alphas[4] = {1, 1, 1, 1};
};

}
