/*
 * Paints a row of equally wide captioned segments into a single image and turns a touch on it into
 * a selected index. Each build replaces the whole image, so a new text or selection shows only
 * after the next build. Drawing and touch handling both divide the bar's width by the number of
 * texts, which keeps the touch areas in line with the painted segments.
 */
#include "game/ui/GpuButtonBar.h"

#include <algorithm>

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "general/CGUtil.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/TouchEvent.h"

using rt::gpu::Event;

std::shared_ptr<GpuButtonBar> GpuButtonBar::create() { return std::shared_ptr<GpuButtonBar>(new GpuButtonBar()); }

GpuButtonBar::GpuButtonBar() : GpuPaintedControl(160, 24, 14) {
    setTouchable(true);
    addEventListener(Event::TOUCH, [this](Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
}

GpuButtonBar::~GpuButtonBar() = default;

std::string GpuButtonBar::getItemText(int n) const { return n >= 0 && n < length() ? _itemTexts[n] : ""; }

void GpuButtonBar::setItemText(int n, const std::string& text) {
    if (n < 0) return;
    // Writing past the end leaves blank segments in the gap: index 2 on an empty bar gives three
    // segments, the first two without text.
    if (n >= length()) _itemTexts.resize(n + 1);
    _itemTexts[n] = text;
    scheduleBuild();
}

void GpuButtonBar::setSelectedIndex(int value) { change(_selectedIndex, value); }
void GpuButtonBar::setSelectedFontColor(uint32_t value) { change(_selectedFontColor, value); }
void GpuButtonBar::setDividerColor(uint32_t value) { change(_dividerColor, value); }

void GpuButtonBar::releaseParts() {
    CGUtil::deleteGpuObject(_baseImage);
    _baseImage.reset();
}

void GpuButtonBar::build() {
    cancelBuild();
    releaseParts();

    const double w = _width, h = _height;
    const int n = length();
    // With no texts the division is skipped; a width of 160 with four texts gives segments of 40.
    const double cw = n > 0 ? w / n : w;
    auto drawing = std::make_shared<rt::draw::Sprite>();
    auto shape = std::make_shared<rt::draw::Shape>();
    drawing->addChild(shape);
    auto& g = shape->graphics();

    g.lineStyle(1, _borderColor);
    GpuButton::beginColorsFill(g, _bgColors, GpuButton::verticalBox(w, h));
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, h / 3);
    g.endFill();
    if (_selectedIndex >= 0 && _selectedIndex < n) drawSelection(g, cw);

    g.lineStyle(0, _dividerColor);
    for (int i = 1; i < n; ++i) {
        g.moveTo(w / n * i, 1);
        g.lineTo(w / n * i, h - 1);
    }
    // The border is stroked again, without a fill, because the selection and dividers have been
    // painted over the first one.
    g.lineStyle(1, _borderColor);
    g.drawRoundRect(0.5, 0.5, w - 1, h - 1, h / 3);

    for (int i = 0; i < n; ++i) {
        auto field = std::make_shared<rt::draw::TextField>();
        field->setEmbedFonts(true);
        field->setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, _fontSize,
                                                         i == _selectedIndex ? _selectedFontColor : _fontColor, true));
        field->setAutoSize(rt::draw::TextField::AutoSize::Left);
        field->setText(_itemTexts[i]);
        // The field has sized itself to its text by now, so its width can centre it: in segment 2
        // of width 40, a 30 wide caption starts at 80 + 5 = 85.
        field->setX(cw * i + (cw - field->width()) / 2);
        field->setY((h - field->height()) / 2);
        drawing->addChild(field);
    }

    if ((_baseImage = CGUtil::createImageFrom(*drawing))) {
        _baseImage->setTouchable(true);
        addChild(_baseImage);
    }
    dispatchEventWith(Event::RESIZE);
}

// Rounded only at the bar's own ends: the first and last segments are squared off where they
// meet the others, and a middle one is a plain rectangle between the dividers.
void GpuButtonBar::drawSelection(rt::draw::Graphics& g, double cw) const {
    const double h = _height, sx = cw * _selectedIndex;
    const bool first = _selectedIndex == 0, last = _selectedIndex == length() - 1;
    const auto box = GpuButton::verticalBox(cw, h, sx, 0);
    if (!first && !last) {
        g.lineStyle();
        GpuButton::beginColorsFill(g, _selectedBgColors, box);
        g.drawRect(sx, 1, cw, h - 2);
        g.endFill();
        return;
    }
    // The outline is transparent here so that no line shows at the inner seam; build strokes the
    // real border afterwards. The rectangle below then fills the rounded corners on the inner
    // side.
    g.lineStyle(1, _borderColor, 0);
    GpuButton::beginColorsFill(g, _selectedBgColors, box);
    g.drawRoundRect(sx + 0.5, 0.5, cw - 1, h - 1, h / 3);
    g.endFill();
    g.lineStyle();
    GpuButton::beginColorsFill(g, _selectedBgColors, box);
    if (first) g.drawRect(sx + 0.5 + cw - h / 3, 0.5, h / 3, h - 1);
    else g.drawRect(sx + 0.5, 0.5, h / 3, h - 1);
    g.endFill();
}

void GpuButtonBar::onTouch(rt::gpu::TouchEvent& event) {
    auto touch = event.getTouch(this, rt::gpu::TouchPhase::Began);
    if (!touch) return;
    event.stopPropagation();
    const int n = length();
    if (n == 0) return;
    const double cw = _width / n;
    // The clamp keeps a touch on the far edge in range: x = 160 over segments of 40 gives 4, which
    // becomes 3.
    const int k = std::clamp(int(touch->getLocation(this).x / cw), 0, n - 1);
    if (k == _selectedIndex) return;
    // The index is set before "select" goes out, and touching the segment already selected sends
    // nothing.
    setSelectedIndex(k);
    dispatchEventWith("select");
}
