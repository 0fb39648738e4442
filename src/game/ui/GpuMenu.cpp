/*
 * Builds a sheet of rows under an optional caption, slides it up from the stage's bottom edge and
 * reports the chosen row. New items, captions or visibility only mark _buildState; show does the
 * pending work, a full build or just a new layout, then starts the slide and listens for the back
 * key and resizes. A choice sends CLICK at once, while CLOSED waits until hide has slid the sheet
 * out and carries the same index, or -1 if nothing was chosen.
 */
#include "game/ui/GpuMenu.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ui/GpuMenuItem.h"
#include "general/CGUtil.h"
#include "general/Module.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

using rt::gpu::Event;

// Halves round up: 67.5 gives 68.
double roundedSize(double m, double factor) { return std::floor(m * factor + 0.5); }

}

// Both sizes are fixed here and not taken anew on a resize: a short side of 1200 gives 68 for rows
// and 53 for the caption.
GpuMenu::GpuMenu()
    : _fontSize(roundedSize(GpuMenuBacking::shortSide(), 0.05625)),
      _captionFontSize(roundedSize(GpuMenuBacking::shortSide(), 0.04375)) {
    _rowListener = makeListener([this](Event& e) { onRowTriggered(e); });
}

GpuMenu::~GpuMenu() { stopListeningForResize(); }

int GpuMenu::checkedIndex(int n) const {
    if (n < 0 || n >= int(_texts.size())) throw std::out_of_range("menu row " + std::to_string(n) + " out of range");
    return n;
}

// Tags are padded or cut to the number of texts: three texts with the one tag "a" get "a", "" and
// "". All rows become visible again.
void GpuMenu::setItems(const std::vector<std::string>& texts, const std::vector<std::string>& tags) {
    _texts = texts;
    _tags.assign(texts.size(), "");
    std::copy_n(tags.begin(), std::min(tags.size(), texts.size()), _tags.begin());
    _visibles.assign(texts.size(), true);
    _buildState = BUILD_REQUEST;
}

void GpuMenu::setCaption(const std::string& value) {
    _caption = value;
    _buildState = BUILD_REQUEST;
}

void GpuMenu::setVisibleAt(int n, bool flag) {
    const int i = checkedIndex(n);
    if (_visibles[i] == flag) return;
    _visibles[i] = flag;
    // Only a finished build drops to BUILD_LAYOUT. A pending BUILD_REQUEST must stay, or show
    // would skip making rows for the new texts.
    if (_buildState == BUILD_DONE) _buildState = BUILD_LAYOUT;
}

bool GpuMenu::getVisibleAt(int n) const { return _visibles[checkedIndex(n)]; }
const std::string& GpuMenu::getTagAt(int n) const { return _tags[checkedIndex(n)]; }

std::string GpuMenu::getTextAt(int n) const {
    auto row = getButtonAt(n);
    return row ? row->text() : std::string();
}

std::shared_ptr<GpuMenuItem> GpuMenu::getButtonAt(int n) const {
    return n >= 0 && n < length() ? _items[n] : nullptr;
}

void GpuMenu::clearResource() {
    CGUtil::deleteGpuObject(_whiteBacking);
    _whiteBacking.reset();
    for (auto& row : _items) row->dispose();
    _items.clear();
    CGUtil::deleteGpuObject(_captionImage);
    _captionImage.reset();
    CGUtil::deleteGpuObject(_captionBar);
    _captionBar.reset();
}

// Returns the caption bar's height, 0 without a caption.
double GpuMenu::buildCaption(double m) {
    if (_caption.empty()) return 0;
    // The text wraps g inside both edges and the bar adds g above and below: at width 1200 and
    // size 53 the text gets 1094, and 64 of text height makes a bar of 170.
    const double g = std::trunc(_captionFontSize);
    auto text = Module::createMultilineText(m - 2 * g, _caption, GameScreen::fontFace, _captionFontSize, 0xFFFFFF,
                                            false, false, 0.4 * _captionFontSize, GameScreen::captionEmbedFonts);
    _captionImage = CGUtil::createImageFrom(*text);
    const double textHeight = _captionImage ? _captionImage->height() : 0;
    _captionBar = std::make_shared<rt::gpu::Quad>(m, textHeight + 2 * g, 0x000000);
    addChild(_captionBar);
    if (_captionImage) {
        _captionImage->setX(std::trunc((m - _captionImage->width()) / 2));
        _captionImage->setY(g);
        addChild(_captionImage);
    }
    return _captionBar->localHeight();
}

void GpuMenu::build() {
    clearResource();
    const double m = GpuMenuBacking::shortSide();
    double dy = buildCaption(m);
    const double rowHeight = 2.5 * _fontSize;
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        auto row = std::make_shared<GpuMenuItem>();
        row->setFontSize(_fontSize);
        row->setBgColors({0xFFFFFF, 0xBFBFBF});
        row->setSelectedBgColors({0x0089DC, row->selectedBgColors().back()});
        row->setBorderColor(0xAFAFAF);
        row->setWidth(m);
        row->setHeight(rowHeight);
        row->setTopLine(i > 0);
        row->setText(_texts[i]);
        row->setVisible(_visibles[i]);
        addChild(row);
        row->addEventListener(Event::TRIGGERED, _rowListener);
        // A hidden row is still made, so that indexes in _items match _texts, but it takes no
        // height: a caption of 170 and three rows of 170, one hidden, end at 510.
        if (_visibles[i]) {
            row->setY(dy);
            dy += rowHeight;
        }
        _items.push_back(row);
    }
    // Until the rows paint on their first frame on the stage, the backing gives the sheet its size.
    _whiteBacking = std::make_shared<rt::gpu::Quad>(m, dy, 0xFFFFFF);
    addChildAt(_whiteBacking, 0);
    _buildState = BUILD_DONE;
}

// Moves the rows without remaking them. The backing has to follow, since show takes the end of the
// slide from height().
void GpuMenu::layOut() {
    double dy = _captionBar ? _captionBar->localHeight() : 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        _items[i]->setVisible(_visibles[i]);
        if (!_visibles[i]) continue;
        _items[i]->setY(dy);
        dy += 2.5 * _fontSize;
    }
    if (_whiteBacking) _whiteBacking->setLocalSize(_whiteBacking->localWidth(), dy);
    _buildState = BUILD_DONE;
}

void GpuMenu::setRowsTouchable(bool on) {
    for (auto& row : _items) row->setTouchable(on);
}

void GpuMenu::slideTo(double y, std::function<void()> done) {
    _slide.cancel();
    auto tween = rt::tween::Tween::create(std::static_pointer_cast<GpuMenu>(shared_from_this()), SLIDE_TIME,
                                          rt::tween::Easing::OutCirc);
    tween->animate(rt::tween::Property::Y, y).onComplete(std::move(done));
    _slide = rt::tween::Juggler::main().add(tween);
}

void GpuMenu::show() {
    if (_buildState == BUILD_REQUEST) build();
    else if (_buildState == BUILD_LAYOUT) layOut();
    _modalBacking.raise();
    _selectedIndex = -1;
    _closing = false;
    setRowsTouchable(true);

    auto stage = GpuMenuBacking::stage();
    setX((stage->stageWidth() - width()) / 2);
    setY(stage->stageHeight());
    setVisible(true);
    // Needs the build done above. On a stage 2000 high, a sheet of 510 starts at 2000, just out of
    // sight, and stops at 1490.
    slideTo(stage->stageHeight() - height(), [this] { _shown = true; });

    if (auto* native = GameScreen::nativeStage())
        _keyDown = native->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
    stage->addChild(shared_from_this());
    listenForResize();
}

// The key handler and the rows go quiet first, so a second press cannot choose again during the
// slide. _closing tells onStageResize to finish the exit.
void GpuMenu::hide() {
    _keyDown.cancel();
    setRowsTouchable(false);
    _shown = false;
    _closing = true;
    slideTo(GpuMenuBacking::stage()->stageHeight(), [this] { closed(); });
}

void GpuMenu::closed() {
    _closing = false;
    stopListeningForResize();
    _modalBacking.remove();
    setVisible(false);
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::CLOSED);
    event.index = _selectedIndex;
    dispatchEvent(event);   // last: a listener may dispose the menu
}

// Stops first, so showing twice leaves one listener. The stage may outlive the menu, hence the
// weak link; _resizeStage is kept so that removal goes to the same stage.
void GpuMenu::listenForResize() {
    stopListeningForResize();
    auto stage = GpuMenuBacking::stage();
    std::weak_ptr<GpuMenu> self = std::static_pointer_cast<GpuMenu>(shared_from_this());
    _resizeListener = stage->addEventListener(Event::RESIZE, [self](Event&) {
        if (auto menu = self.lock()) menu->onStageResize();
    });
    _resizeStage = stage;
}

void GpuMenu::stopListeningForResize() {
    if (auto stage = _resizeStage.lock(); stage && _resizeListener) stage->removeEventListener(Event::RESIZE, _resizeListener);
    _resizeListener.reset();
    _resizeStage.reset();
}

void GpuMenu::onStageResize() {
    _modalBacking.fitViewport();
    build();
    // build made new rows, so the touch state that show or hide gave the old ones has to be set
    // again.
    setRowsTouchable(!_closing);
    auto stage = GpuMenuBacking::stage();
    setX((stage->stageWidth() - width()) / 2);
    setY(stage->stageHeight() - height());
    // A slide under way would carry the sheet to where the old stage ended.
    if (_closing) slideTo(stage->stageHeight(), [this] { closed(); });
    else if (_slide.active()) {
        // The sheet already stands at its end position, so the slide is dropped, and _shown,
        // otherwise set on its completion, is set here.
        _slide.cancel();
        _shown = true;
    }
}

void GpuMenu::choose(int index) {
    _selectedIndex = index;
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::CLICK);
    event.index = index;
    dispatchEvent(event);
}

void GpuMenu::onRowTriggered(Event& event) {
    auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& row) { return row.get() == event.currentTarget(); });
    // A press that began before hide may still end on a row that no longer takes touches.
    if (it == _items.end() || !(*it)->touchable()) return;
    // CLICK goes out before the slide, so a listener still finds the sheet up. Without _autoClose
    // the sheet stays, and a later choice replaces the index.
    choose(int(it - _items.begin()));
    if (_autoClose) hide();
}

// A negative _cancelId leaves the back key to its default action. Otherwise the key sends the same
// CLICK as a tap on that row, even a hidden one, and closes the sheet whatever _autoClose says.
void GpuMenu::onKeyDown(rt::app::KeyEvent& event) {
    if (_cancelId < 0 || event.keyCode() != rt::app::KeyEvent::KEY_BACK) return;
    choose(_cancelId);
    hide();
    event.preventDefault();
    event.stopImmediatePropagation();
}

// The slide and the key handler stop first, as their callbacks hold a bare this.
void GpuMenu::dispose() {
    _slide.cancel();
    _keyDown.cancel();
    stopListeningForResize();
    removeEventListeners();
    clearResource();
    _modalBacking.remove();
    removeFromParent();
    rt::gpu::Sprite::dispose();
}
