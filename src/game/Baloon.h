#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/PagedFrameBox.h"
#include "rt/gpu/Point.h"

namespace rt::draw {
class Shape;
class Sprite;
}

// The framework's speech balloon: a white rounded body with a dark outline and a tip that
// points at an anchor from above or below. It shows rich text a page at a time, as wide as its
// widest page up to 400 px, grows out of its anchor when it opens, and a tap anywhere turns the
// page or, on the last page, closes it. Its position is the tip's level at the body's centre.
class Baloon : public PagedFrameBox {
public:
    static constexpr int TIPPOSITION_TOP = 0;      // the tip above the body, pointing up
    static constexpr int TIPPOSITION_BOTTOM = 1;   // the tip below the body, pointing down
    static constexpr double MARGIN = 14;
    static constexpr double BALOON_WIDTH = 400;
    static constexpr double TIP_HEIGHT = 16;
    static constexpr double TIP_HALF_WIDTH = 7;
    static constexpr double EDGE = 4;               // least distance of the body from the screen's edges
    static constexpr double TWEEN_SECONDS = 0.3;

    Baloon();
    ~Baloon() override;

    void initialize();

    void setText(const std::string& value);        // tipPosition, the anchor and closeByClick first
    void setCurPage(int n) override;

    const rt::gpu::Point& fromPosition() const { return _fromPosition; }
    void setFromPosition(const rt::gpu::Point& anchor);

    void open(bool direct = false);
    void close(bool direct = false);

    // Where the open balloon stands: at the anchor, with its body kept inside the game area.
    rt::gpu::Point showPosition() const;
    int tipOffset() const { return _tipOffset; }   // the tip's x from the body's centre, as drawn

    void resize(double cx, double cy) override;
    void finalize() override;

    std::string status = "closed";
    int tipPosition = TIPPOSITION_TOP;
    bool soundOnClick = true;
    bool closeByClick = true;

protected:
    void onTweenComplete() override;
    void placeAttachments() override;
    void closeByTap() override { close(); }
    bool clicks() const override { return soundOnClick; }

private:
    double textWrap() const { return BALOON_WIDTH - 2 * MARGIN; }
    double showX(double panelWidth) const;
    void layoutPage(const std::string& page, bool wrap);
    void drawTextPicture();
    void drawOutline(double w, double h);
    void completeOpening();

    std::shared_ptr<rt::draw::Shape> _outlineShape;
    std::shared_ptr<rt::draw::Shape> _fillShape;
    std::shared_ptr<rt::draw::Sprite> _shapes;
    rt::gpu::Point _fromPosition;
    int _tipOffset = 0;
};
