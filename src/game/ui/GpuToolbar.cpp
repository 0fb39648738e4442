/*
 * Arranges buttons in a grid over a coloured backing and slides the whole bar in or out at its
 * edge of the screen. Adding a button or changing a setting leads to one layout on a later frame:
 * rebuild() measures the largest button, gives all of them cells of that size, makes a new backing
 * and parks the bar where its shown state says. show() and hide() slide to the same resting
 * positions. Presses come in through one shared listener and go out as a click event with the
 * button's index.
 */
#include "game/ui/GpuToolbar.h"

#include <algorithm>

#include "game/QuorvaneGpuEvent.h"
#include "general/CGUtil.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

using rt::gpu::Event;

std::shared_ptr<GpuToolbar> GpuToolbar::create() { return std::shared_ptr<GpuToolbar>(new GpuToolbar()); }

GpuToolbar::~GpuToolbar() = default;

std::shared_ptr<rt::gpu::Button> GpuToolbar::addButton(std::shared_ptr<rt::gpu::Texture> up,
                                                       std::shared_ptr<rt::gpu::Texture> down) {
    auto button = std::make_shared<rt::gpu::Button>(std::move(up), "", std::move(down));
    // The game holds on to the buttons it gets, so their listener holds the bar weakly.
    if (!_triggeredListener) {
        // shared_from_this() needs a bar that is already owned, so the listener is made with the
        // first button and not in the constructor. All buttons share it, and clearButtons() passes
        // the same pointer to take it off.
        std::weak_ptr<GpuToolbar> self = std::static_pointer_cast<GpuToolbar>(shared_from_this());
        _triggeredListener = rt::gpu::EventDispatcher::makeListener([self](Event& e) {
            if (auto bar = self.lock()) bar->onTriggered(e);
        });
    }
    button->addEventListener(Event::TRIGGERED, _triggeredListener);
    addChild(button);
    _buttons.push_back(button);
    scheduleLayout();
    return button;
}

std::shared_ptr<rt::gpu::Button> GpuToolbar::getItem(int n) const {
    return n >= 0 && n < length() ? _buttons[n] : nullptr;
}

void GpuToolbar::clearButtons() {
    for (const auto& button : _buttons) {
        // A caller may still hold the button, so the bar's listener comes off before the button is
        // released.
        button->removeEventListener(Event::TRIGGERED, _triggeredListener);
        CGUtil::deleteGpuObject(button, true);
    }
    _buttons.clear();
    // The pairs refer to pictures of the buttons just released, so they go with them.
    _greyed.clear();
}

void GpuToolbar::setItemEnabled(int n, bool on) {
    const auto button = getItem(n);
    if (!button) return;
    button->setEnabled(on);
    button->setUpState(shownAs(button->upState(), on));
    // This walk may meet the up picture just swapped. That does no harm, because shownAs() maps a
    // grey copy to itself when off and a picture to itself when on.
    showPicturesAs(*button, on);
}

// The picture itself when on, its grey copy when off, whichever of the two it is now.
std::shared_ptr<rt::gpu::Texture> GpuToolbar::shownAs(const std::shared_ptr<rt::gpu::Texture>& picture, bool on) {
    // Both halves of a pair are matched, so repeated calls give the same result. Turning off A
    // stores the pair A, G and gives G; turning off G gives G again; turning on G gives A back. A
    // second disabling of A finds the pair and makes no new copy.
    for (const auto& pair : _greyed)
        if (pair.picture == picture || pair.grey == picture) return on ? pair.picture : pair.grey;
    if (on) return picture;
    _greyed.push_back({picture, CGUtil::createGreyTexture(*picture)});
    return _greyed.back().grey;
}

void GpuToolbar::showPicturesAs(rt::gpu::DisplayObjectContainer& parent, bool on) {
    for (int i = 0; i < parent.numChildren(); ++i) {
        const auto child = parent.getChildAt(i);
        if (auto image = std::dynamic_pointer_cast<rt::gpu::Image>(child)) image->setTexture(shownAs(image->texture(), on));
        else if (auto container = std::dynamic_pointer_cast<rt::gpu::DisplayObjectContainer>(child))
            showPicturesAs(*container, on);
    }
}

void GpuToolbar::setScreenSize(const rt::gpu::Point& value) {
    _screenSize = value;
    scheduleLayout();
}

void GpuToolbar::setAlign(int value) {
    _align = value;
    scheduleLayout();
}

void GpuToolbar::setMarginHorz(int value) {
    _marginHorz = value;
    scheduleLayout();
}

void GpuToolbar::setMarginVert(int value) {
    _marginVert = value;
    scheduleLayout();
}

void GpuToolbar::setBgColor(uint32_t value) {
    _bgColor = value;
    scheduleLayout();
}

void GpuToolbar::setBgAlpha(double value) {
    _bgAlpha = value;
    scheduleLayout();
}

void GpuToolbar::scheduleLayout() {
    // A waiting listener already covers this change, so several settings made in one go cost one
    // layout.
    if (_layoutListener) return;
    _layoutListener = addEventListener(Event::ENTER_FRAME, [this](Event&) { rebuild(); });
}

void GpuToolbar::cancelLayout() {
    if (_layoutListener) removeEventListener(Event::ENTER_FRAME, _layoutListener);
    _layoutListener.reset();
}

void GpuToolbar::rebuild() {
    // Removing the listener makes the layout run once per request, and a direct call also takes
    // the place of one that was waiting.
    cancelLayout();
    // The old backing has to go before place() asks for the bar's width or height, or its size
    // would still count.
    CGUtil::deleteGpuObject(_backing);
    _backing.reset();

    double cw = 0, ch = 0;
    for (const auto& button : _buttons) {
        cw = std::max(cw, button->width());
        ch = std::max(ch, button->height());
    }
    // With no buttons, or none with a size, the bar stays without a backing. place() uses the
    // backing unchecked, so it must not be reached from here.
    if (cw == 0 || ch == 0) return;

    // The resting position may have changed, and a slide still running would carry the bar on to
    // the old one after place() has set it.
    _slide.cancel();
    if (_align == ALIGN_LEFT || _align == ALIGN_RIGHT) layOutColumns(cw, ch);
    else layOutRows(cw, ch);
    place();
}

namespace {

// Cells per row (or column) along an edge of `length`: as many as fit with a margin between
// them, but always one, so that a screen narrower than a cell still shows the buttons.
int cellsAlong(int count, double length, double cell, int margin) {
    // Five cells of 60 with margin 10 on a length of 320 give 310 / 70, cut to 4. The margin taken
    // off first is the one before the first cell; the others go with their cells.
    return std::max(1, std::min(count, int((length - margin) / (cell + margin))));
}

// The one even spacing before, between and after the cells, cut to whole units; none when the
// cells overflow the edge, so the first cell still starts at the edge.
int spacing(double length, double cell, int cells) { return std::max(0, int((length - cell * cells) / (cells + 1))); }

}

void GpuToolbar::layOutRows(double cw, double ch) {
    const int count = length();
    const double W = _screenSize.x;
    const int n = cellsAlong(count, W, cw, _marginHorz);
    // This rounds up: 5 buttons at 4 to a row give (5 + 3) / 4 = 2 rows.
    const int rows = (count + n - 1) / n;
    const int s = spacing(W, cw, n);
    // The backing has one more margin than it has rows. Two rows of 50 with margin 10 make 10 + 60
    // * 2 = 130.
    _backing = std::make_shared<rt::gpu::Quad>(W, _marginVert + (ch + _marginVert) * rows, _bgColor);
    for (int i = 0; i < count; ++i) {
        const int c = i % n, k = i / n;
        _buttons[i]->setX(c * cw + (c + 1) * s);
        _buttons[i]->setY(k * ch + (k + 1) * _marginVert);
    }
}

// The same grid with the axes swapped: the buttons run down a column before the next one starts,
// the even spacing is vertical and the fixed margin horizontal.
void GpuToolbar::layOutColumns(double cw, double ch) {
    const int count = length();
    const double H = _screenSize.y;
    const int n = cellsAlong(count, H, ch, _marginVert);
    const int columns = (count + n - 1) / n;
    const int s = spacing(H, ch, n);
    _backing = std::make_shared<rt::gpu::Quad>(_marginHorz + (cw + _marginHorz) * columns, H, _bgColor);
    for (int i = 0; i < count; ++i) {
        const int c = i % n, k = i / n;
        _buttons[i]->setX(k * cw + (k + 1) * _marginHorz);
        _buttons[i]->setY(c * ch + (c + 1) * s);
    }
}

void GpuToolbar::place() {
    _backing->setAlpha(_bgAlpha);
    // The backing goes behind the buttons, and it must be in place before restingPosition()
    // measures the bar.
    addChildAt(_backing, 0);
    if (_align == ALIGN_LEFT || _align == ALIGN_RIGHT) {
        setY(0);
        setX(restingPosition(_shown));
    } else {
        setX(0);
        setY(restingPosition(_shown));
    }
}

// The screen size is in the bar's own units, so it is multiplied by the scale to match the x and y
// being set. At the bottom, a screen height of 400 at scale 2 and a bar whose height() is 100 give
// 700 in view and 800 hidden. An unknown alignment counts as top, just as rebuild() lays it out in
// rows.
double GpuToolbar::restingPosition(bool inView) const {
    switch (_align) {
    case ALIGN_BOTTOM: return inView ? _screenSize.y * scaleY() - height() : _screenSize.y * scaleY();
    case ALIGN_LEFT: return inView ? 0 : -width();
    case ALIGN_RIGHT: return inView ? _screenSize.x * scaleX() - width() : _screenSize.x * scaleX();
    default: return inView ? 0 : -height();
    }
}

void GpuToolbar::show() {
    if (_shown) return;
    // The state is set before the slide starts, so a layout in the middle of it parks the bar at
    // the end it was heading for.
    _shown = true;
    slideTo(restingPosition(true));
}

void GpuToolbar::hide() {
    if (!_shown) return;
    _shown = false;
    slideTo(restingPosition(false));
}

void GpuToolbar::slideTo(double target) {
    // The new slide starts from wherever the bar is now, so hide() during a show() turns it back
    // midway.
    _slide.cancel();
    const bool sideways = _align == ALIGN_LEFT || _align == ALIGN_RIGHT;
    auto tween = rt::tween::Tween::create(std::static_pointer_cast<GpuToolbar>(shared_from_this()), SLIDE_TIME,
                                          rt::tween::Easing::OutCirc);
    tween->animate(sideways ? rt::tween::Property::X : rt::tween::Property::Y, target);
    _slide = rt::tween::Juggler::main().add(tween);
}

void GpuToolbar::onTriggered(Event& event) {
    // The index is looked up at the press, not stored with the button. A button no longer in the
    // list sends nothing.
    auto it = std::find_if(_buttons.begin(), _buttons.end(),
                           [&](const auto& button) { return button.get() == event.currentTarget(); });
    if (it == _buttons.end()) return;
    QuorvaneGpuEvent click(this, QuorvaneGpuEvent::CLICK);
    click.nValue = double(it - _buttons.begin());
    dispatchEvent(click);
}

void GpuToolbar::finalize() {
    // The pending layout and the slide are stopped first, so that neither can act on the bar once
    // its parts are released.
    cancelLayout();
    _slide.cancel();
    clearButtons();
    CGUtil::deleteGpuObject(_backing);
    _backing.reset();
    removeFromParent();
    dispose();
}
