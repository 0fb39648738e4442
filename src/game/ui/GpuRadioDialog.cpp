/*
 * Builds a single-choice sheet from stored texts and icon names, slides it in and reports the
 * choice after it has slid out. Editing the caption or rows clears _built, and the next show
 * rebuilds whatever is out of date. The buttons and the Back key put their result in
 * _selectedIndex before calling hide, since closed sends that value once the slide ends. A stage
 * resize while shown rebuilds everything in place.
 */
#include "game/ui/GpuRadioDialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneGpuEvent.h"
#include "game/ui/GpuButton.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "general/CGUtil.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

namespace {

using rt::gpu::Event;

}

// One listener serves every button, and onButtonTriggered tells them apart by the event's current
// target.
GpuRadioDialog::GpuRadioDialog(std::shared_ptr<rt::gpu::TextureAtlas> atlas) : _textureAtlas(std::move(atlas)) {
    _buttonListener = makeListener([this](Event& e) { onButtonTriggered(e); });
}

GpuRadioDialog::~GpuRadioDialog() { stopListeningForResize(); }

int GpuRadioDialog::checkedRow(int n) const {
    if (n < 0 || n >= length()) throw std::out_of_range("dialog row " + std::to_string(n) + " out of range");
    return n;
}

void GpuRadioDialog::setCaption(const std::string& value) {
    _caption = value;
    _built = false;
}

// With three rows, index 3 appends and 4 throws. Both lists change together, so the check on the
// texts also covers the icon names.
void GpuRadioDialog::setItemAt(int n, const std::string& text, const std::string& iconName) {
    if (n == length()) {
        _texts.push_back(text);
        _iconNames.push_back(iconName);
    } else {
        _texts[checkedRow(n)] = text;
        _iconNames[n] = iconName;
    }
    _built = false;
}

// checkedRow throws before anything is erased, so a bad index leaves both lists whole.
void GpuRadioDialog::removeItem(int n) {
    _texts.erase(_texts.begin() + checkedRow(n));
    _iconNames.erase(_iconNames.begin() + n);
    _built = false;
}

const std::string& GpuRadioDialog::getTextAt(int n) const { return _texts[checkedRow(n)]; }
const std::string& GpuRadioDialog::getIconNameAt(int n) const { return _iconNames[checkedRow(n)]; }

// On a built dialog a missing row throws before the index is stored, so the old value stays.
// Otherwise the value waits for buildList to check the row.
void GpuRadioDialog::setSelectedIndex(int value) {
    if (_built && _list && value >= 0) {
        auto row = _list->getItemAt(value);
        if (!row) throw std::out_of_range("dialog row " + std::to_string(value) + " out of range");
        row->setChecked(true);
    }
    _selectedIndex = value;
}

int GpuRadioDialog::firstChecked() const {
    for (int i = 0; _list && i < _list->length(); ++i)
        if (_list->getItemAt(i)->checked()) return i;
    return -1;
}

// Also runs when nothing has been built yet, as at the start of the first build.
void GpuRadioDialog::release() {
    if (_list) _list->dispose();
    _list.reset();
    for (auto& part : _parts) CGUtil::deleteGpuObject(part);
    _parts.clear();
    for (auto& button : _buttons) button->dispose();
    _buttons.clear();
}

void GpuRadioDialog::addPart(std::shared_ptr<rt::gpu::DisplayObject> part) {
    addChild(part);
    _parts.push_back(std::move(part));
}

// All sizes follow from the stage's short side m: with m = 1000 the sheet is 900 wide, f is 60 and
// each bar is 150 high. The button bar comes after the list because its position needs the list's
// final height.
void GpuRadioDialog::build() {
    release();
    auto stage = GpuMenuBacking::stage();
    const double m = GpuMenuBacking::shortSide(), H = stage->stageHeight();
    const double wd = 0.9 * m, f = 0.06 * m;

    const double top = buildCaption(wd, f);
    buildList(wd, f, m, H);
    buildButtons(wd, f, top + _list->height());
    // The frame takes the sheet's own width and height, so the bars and list must already be in
    // place.
    for (auto& line : CGUtil::createFrameRect(std::static_pointer_cast<rt::gpu::Sprite>(shared_from_this()), 0, 0,
                                              int(width()), int(height()), 1, 0x000000))
        _parts.push_back(line);
    addChild(_list);   // above every other part
    _built = true;
}

// Returns the caption bar's height.
double GpuRadioDialog::buildCaption(double wd, double f) {
    auto bar = std::make_shared<rt::gpu::Quad>(wd, 2.5 * f, 0x000000);
    addPart(bar);
    auto text = std::make_shared<rt::gpu::TextField>(0, 0, _caption, GameScreen::fontFace, std::trunc(f), 0xFFFFFF, true);
    text->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
    text->setX((wd - text->width()) / 2);
    text->setY((bar->localHeight() - text->height()) / 2);
    addPart(text);
    return bar->localHeight();
}

void GpuRadioDialog::buildList(double wd, double f, double m, double H) {
    _list = ListPanel::create(_textureAtlas);
    _list->setPadding({0.025 * m, 0});
    _list->setFontSize(f);
    _list->setFontColor(0x000000);
    _list->setDefaultHeight(2.5 * _list->fontSize());
    _list->setY(2.5 * f);
    _list->setWidth(wd);
    // The height is settled in two passes: the list is built at full stage height, then cut to the
    // smaller of its full height and the room left. With H = 1800 and f = 60 that room is 1620 -
    // 300 = 1320, where 5 * f stands for the two bars; the whole sheet thus stays within 0.9 of
    // the stage.
    _list->setHeight(H);
    for (std::size_t i = 0; i < _texts.size(); ++i) {
        auto row = _list->addItem(_texts[i], _iconNames[i], ListPanelItem::VALUETYPE_RADIOBAR);
        if (int(i) == _selectedIndex) row->setChecked(true);
    }
    _list->build();
    _list->setHeight(std::min(0.9 * H - 5 * f, _list->fullHeight()));
    _list->build();
    addChild(_list);

    // Added after the list and so covers it until build adds the list again on top.
    auto white = std::make_shared<rt::gpu::Quad>(wd, _list->height(), 0xFFFFFF);
    white->setY(_list->y());
    addPart(white);
}

void GpuRadioDialog::buildButtons(double wd, double f, double barY) {
    auto bar = std::make_shared<rt::gpu::Quad>(wd, 2.5 * f, 0x808080);
    bar->setY(barY);
    addPart(bar);

    std::vector<std::string> labels;
    if (cancelable) labels.push_back(cancelText);
    // OK must stay last, because onButtonTriggered recognises it as the back of _buttons.
    labels.push_back(okText);
    const double gap = 0.1 * wd;
    double total = gap * double(labels.size() - 1);
    for (const auto& text : labels) {
        auto button = GpuButton::create();
        button->setFontSize(f);
        button->setSelectedBgColors({0x2180C2, 0x7FBEE9});
        button->setText(text);
        button->setWidth(0.4 * wd);
        button->setHeight(1.6 * f);
        button->build();
        button->setY(barY + (bar->localHeight() - button->height()) / 2);
        button->addEventListener(Event::TRIGGERED, _buttonListener);
        addChild(button);
        total += button->width();
        _buttons.push_back(button);
    }
    // Centres the group of buttons with its gaps. For wd = 900 and buttons 360 wide, two of them
    // with a gap of 90 take 810 and start at x = 45; OK alone starts at 270.
    double x = (wd - total) / 2;
    for (auto& button : _buttons) {
        button->setX(x);
        x += button->width() + gap;
    }
}

// The running slide is cancelled first, so two tweens never move y at once.
void GpuRadioDialog::slideTo(double y, std::function<void()> done) {
    _slide.cancel();
    auto tween = rt::tween::Tween::create(std::static_pointer_cast<GpuRadioDialog>(shared_from_this()), SLIDE_TIME,
                                          rt::tween::Easing::OutCirc);
    tween->animate(rt::tween::Property::Y, y).onComplete(std::move(done));
    _slide = rt::tween::Juggler::main().add(tween);
}

// The backing goes up before the sheet so that it lies beneath. The sheet starts just below the
// stage and rises by its own height: on a stage 1800 high, a sheet of 900 goes from y = 1800 to
// 900. _shown is set as the slide starts, so buttons and resizes count from then on.
void GpuRadioDialog::show() {
    removeFromParent();
    if (!_built) build();
    _modalBacking.raise();
    auto stage = GpuMenuBacking::stage();
    setX((stage->stageWidth() - width()) / 2);
    setY(stage->stageHeight());
    setVisible(true);
    stage->addChild(shared_from_this());
    slideTo(stage->stageHeight() - height(), [] {});
    setTouchable(true);
    _shown = true;
    listenForResize();
    if (auto* native = GameScreen::nativeStage())
        _keyDown = native->onKeyDown([this](rt::app::KeyEvent& e) { onKeyDown(e); });
}

// Clearing _shown at once makes a second call during the slide out do nothing, so the slide and
// its ending are not started twice.
void GpuRadioDialog::hide() {
    if (!_shown) return;
    setTouchable(false);
    _shown = false;
    _keyDown.cancel();
    slideTo(GpuMenuBacking::stage()->stageHeight(), [this] { closed(); });
}

// The backing stays until this point, so touches remain blocked while the sheet is still sliding.
void GpuRadioDialog::closed() {
    removeFromParent();
    _modalBacking.remove();
    stopListeningForResize();
    QuorvaneGpuEvent event(this, QuorvaneGpuEvent::CLOSED);
    event.index = _selectedIndex;
    dispatchEvent(event);   // last: a listener may dispose the dialog
}

void GpuRadioDialog::listenForResize() {
    stopListeningForResize();
    auto stage = GpuMenuBacking::stage();
    // The stage holds this listener, so it gets a weak pointer; a shared one would let the stage
    // keep the dialog alive.
    std::weak_ptr<GpuRadioDialog> self = std::static_pointer_cast<GpuRadioDialog>(shared_from_this());
    _resizeListener = stage->addEventListener(Event::RESIZE, [self](Event&) {
        if (auto dialog = self.lock()) dialog->onStageResize();
    });
    _resizeStage = stage;
}

void GpuRadioDialog::stopListeningForResize() {
    if (auto stage = _resizeStage.lock(); stage && _resizeListener) stage->removeEventListener(Event::RESIZE, _resizeListener);
    _resizeListener.reset();
    _resizeStage.reset();
}

// The player's current choice survives the rebuild; during the slide out nothing changes.
void GpuRadioDialog::onStageResize() {
    if (!_shown) return;
    // The slide was aimed at the old stage height, so it is dropped and the sheet is set straight
    // to its end position.
    _slide.cancel();
    _modalBacking.fitViewport();
    // Must be read before build, which disposes the list holding the checks.
    _selectedIndex = firstChecked();
    build();
    auto stage = GpuMenuBacking::stage();
    setX((stage->stageWidth() - width()) / 2);
    setY(stage->stageHeight() - height());
}

// Presses during the slide out are ignored, so they cannot change the result already chosen.
void GpuRadioDialog::onButtonTriggered(Event& event) {
    if (!_shown) return;
    const bool ok = event.currentTarget() == _buttons.back().get();
    _selectedIndex = ok ? firstChecked() : -1;
    hide();
}

void GpuRadioDialog::onKeyDown(rt::app::KeyEvent& event) {
    // When the dialog is not cancelable, the event passes on untouched to other listeners.
    if (!cancelable || event.keyCode() != rt::app::KeyEvent::KEY_BACK) return;
    _selectedIndex = -1;
    hide();
    event.preventDefault();
    event.stopImmediatePropagation();
}

// The slide is cancelled first so that its ending does not call closed on a dialog being taken
// apart.
void GpuRadioDialog::dispose() {
    _slide.cancel();
    _keyDown.cancel();
    stopListeningForResize();
    removeFromParent();
    release();
    _modalBacking.remove();
    removeEventListeners();
    rt::gpu::Sprite::dispose();
}
