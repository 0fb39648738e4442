#include "game/ui/ListPanelItem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "game/GameScreen.h"
#include "game/ui/GpuButton.h"
#include "game/ui/GpuButtonBar.h"
#include "game/ui/GpuImage.h"
#include "game/ui/GpuRadioButton.h"
#include "game/ui/GpuSlider.h"
#include "game/ui/GpuToggleSwitch.h"
#include "game/ui/ListPanel.h"
#include "general/CGUtil.h"
#include "general/Module.h"
#include "rt/app/Application.h"
#include "rt/draw/Shape.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/gpu/TouchEvent.h"

namespace {

using rt::gpu::Event;

double screenDpi() {
    auto* app = rt::app::Application::current();
    return app ? app->dpi() : 160;
}

template <typename T>
rt::gpu::Point sizeOf(const std::shared_ptr<T>& control) {
    return {control->width(), control->height()};
}

// Marks Japanese never starts a line with: the long vowel mark, small kana, closing punctuation.
constexpr std::string_view NO_LINE_START = "ーッャュョァィゥェォっゃゅょぁぃぅぇぉ、。）」』・！？";

std::string_view firstCharacter(std::string_view line) {
    std::size_t end = 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
    return line.substr(0, end);
}

// Whether each line of a wrapped text holds more than one character (spaces aside) and no line
// after the first starts with a mark that may not start one.
bool readsWell(std::string_view wrapped) {
    bool first = true;
    while (true) {
        const std::size_t end = std::min(wrapped.find('\n'), wrapped.size());
        const std::string_view line = wrapped.substr(0, end);
        int characters = 0;
        for (char c : line) characters += c != ' ' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (characters == 1) return false;
        if (!first && !line.empty() && NO_LINE_START.find(firstCharacter(line)) != std::string_view::npos) return false;
        if (end == wrapped.size()) return true;
        wrapped.remove_prefix(end + 1);
        first = false;
    }
}

// A caption laid out in lines at a width; 0 takes the text's own lines as they stand.
using Wrap = std::function<std::shared_ptr<rt::draw::TextField>(double, std::string_view)>;

// The caption wrapped to wd. When that leaves a character alone on a line (Japanese wraps
// between any two characters), the text spreads evenly over the same number of lines instead:
// the narrowest width that keeps them, or the next wider one whose lines read well.
std::shared_ptr<rt::draw::TextField> spreadCaption(double wd, std::string_view text, const Wrap& wrap) {
    auto field = wrap(wd, text);
    if (!field || readsWell(field->text())) return field;
    const int lines = field->numLines();
    double fits = wd, tooNarrow = 0;
    while (fits - tooNarrow > 1) {
        const double mid = (fits + tooNarrow) / 2;
        const auto tried = wrap(mid, text);
        if (tried && tried->numLines() <= lines) fits = mid;
        else tooNarrow = mid;
    }
    for (double w = fits; w < wd; w += 1) {
        auto even = wrap(w, text);
        if (even && even->numLines() == lines && readsWell(even->text())) return even;
    }
    return field;
}

// The katakana that make up one word, the long vowel mark and small kana included; the middle dot
// separates words.
bool isKatakana(std::string_view ch) {
    if (ch.size() != 3) return false;
    const unsigned c = (unsigned(static_cast<unsigned char>(ch[0]) & 0x0F) << 12) |
                       (unsigned(static_cast<unsigned char>(ch[1]) & 0x3F) << 6) |
                       unsigned(static_cast<unsigned char>(ch[2]) & 0x3F);
    return (c >= 0x30A1 && c <= 0x30FF && c != 0x30FB) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// Where the katakana word that ends the line starts (the line's size when it ends otherwise).
std::size_t katakanaTail(std::string_view line) {
    std::size_t start = line.size();
    while (start > 0) {
        std::size_t ch = start - 1;
        while (ch > 0 && (static_cast<unsigned char>(line[ch]) & 0xC0) == 0x80) --ch;
        if (!isKatakana(line.substr(ch, start - ch))) break;
        start = ch;
    }
    return start;
}

int lineCount(std::string_view text) { return int(std::count(text.begin(), text.end(), '\n')) + 1; }

// Each break that splits a katakana word moves back to the word's start, and the rest of the
// caption (one paragraph) wraps again, when the caption keeps its number of lines that way. A word
// that fills its line from the start stays split.
std::string keepKatakanaWords(std::string wrapped, const std::function<std::string(std::string_view)>& wrapRest) {
    const int lines = lineCount(wrapped);
    for (std::size_t start = 0, end; (end = wrapped.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::size_t word = start + katakanaTail(std::string_view(wrapped).substr(start, end - start));
        if (word == start || word == end || !isKatakana(firstCharacter(std::string_view(wrapped).substr(end + 1))))
            continue;
        std::string rest = wrapped.substr(word);
        rest.erase(std::remove(rest.begin(), rest.end(), '\n'), rest.end());
        std::string moved = wrapped.substr(0, word) + "\n" + wrapRest(rest);
        if (lineCount(moved) > lines) continue;
        wrapped = std::move(moved);
        end = word;
    }
    return wrapped;
}

// The caption's lines at wd: spread evenly where needed, then with its katakana words kept whole
// where the lines still read well.
std::string wrapCaption(double wd, std::string_view text, const Wrap& wrap) {
    const auto field = spreadCaption(wd, text, wrap);
    if (!field) return std::string(text);
    const std::string kept = keepKatakanaWords(field->text(), [&](std::string_view rest) {
        const auto tail = wrap(wd, rest);
        return tail ? tail->text() : std::string(rest);
    });
    return readsWell(kept) ? kept : field->text();
}

}

int ListPanelItem::controlHeight(double fontSize) { return int(fontSize * CONTROL_HEIGHT_FACTOR); }

std::shared_ptr<ListPanelItem> ListPanelItem::create(const std::shared_ptr<ListPanel>& owner) {
    std::shared_ptr<ListPanelItem> row(new ListPanelItem(owner));
    row->initialize();
    return row;
}

ListPanelItem::ListPanelItem(const std::shared_ptr<ListPanel>& owner)
    : _owner(owner),
      _fontSize(owner->fontSize()),
      _fontColor(owner->fontColor()),
      _textFontSize(owner->fontSize()),
      _textFontColor(owner->fontColor()),
      _quad(std::make_shared<rt::gpu::Quad>(10, 10, PRESS_COLOR)) {
    CLICK_THRESHOLD = GpuButton::pressCancelDistance(screenDpi());
    _quad->setAlpha(0);
}

ListPanelItem::~ListPanelItem() = default;

void ListPanelItem::initialize() {
    addChild(_quad);
    _quad->addEventListener(Event::TOUCH, [this](Event& e) { onQuadTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
    // Controls may be held by the row's owners too; a released row must not be called back.
    _controlListener = makeListener([weak = weak_from_this(), this](Event& e) {
        if (weak.lock()) onControlEvent(e);
    });
}

void ListPanelItem::releaseParts() {
    CGUtil::deleteGpuObject(_iconImage, false);   // an atlas region, shared with other rows
    _iconImage.reset();
    freeLabel();
    freeControl();
    freeValueText();
    _quad->removeEventListeners();
    CGUtil::deleteGpuObject(_quad);
    for (auto& object : objects) CGUtil::deleteGpuObject(object);
    objects.clear();
}

void ListPanelItem::setText(const std::string& value) { store(_text, value); }
void ListPanelItem::setTextureName(const std::string& value) { store(_textureName, value); }
void ListPanelItem::setWidth(double value) { store(_width, value); }
void ListPanelItem::setHeight(double value) { store(_height, value); }
void ListPanelItem::setFontSize(double value) { store(_fontSize, value); }
void ListPanelItem::setFontBold(bool value) { store(_fontBold, value); }
void ListPanelItem::setFontColor(uint32_t value) { store(_fontColor, value); }
void ListPanelItem::setFontShadeColor(int value) { store(_fontShadeColor, value); }
void ListPanelItem::setValueText(const std::string& value) { store(_valueText, value); }
void ListPanelItem::setTextFontSize(double value) { store(_textFontSize, value); }
void ListPanelItem::setTextFontBold(bool value) { store(_textFontBold, value); }
void ListPanelItem::setTextFontColor(uint32_t value) { store(_textFontColor, value); }
void ListPanelItem::setTextFontShadeColor(int value) { store(_textFontShadeColor, value); }

double ListPanelItem::width() const {
    if (_width != 0) return _width;
    auto owner = _owner.lock();
    return owner ? owner->width() - 2 * owner->padding().x : 0;
}

double ListPanelItem::height() const {
    if (_height != 0) return _height;
    auto owner = _owner.lock();
    return owner ? owner->defaultHeight() : 0;
}

void ListPanelItem::setValueType(int value) {
    if (_valueType == value) return;
    _valueType = value;
    freeControl();
    auto owner = _owner.lock();
    createControl(owner ? owner->fontSize() : _fontSize);
    requestBuild();
}

std::shared_ptr<rt::gpu::DisplayObject> ListPanelItem::control() const {
    if (_toggleSwitch) return _toggleSwitch;
    if (_button) return _button;
    if (_buttonBar) return _buttonBar;
    if (_image) return _image;
    if (_slider) return _slider;
    if (_radioButton) return _radioButton;
    return nullptr;
}

rt::gpu::Point ListPanelItem::controlSize() const {
    if (_toggleSwitch) return sizeOf(_toggleSwitch);
    if (_button) return sizeOf(_button);
    if (_buttonBar) return sizeOf(_buttonBar);
    if (_image) return sizeOf(_image);
    if (_slider) return sizeOf(_slider);   // its nominal size, also before it has painted
    if (_radioButton) return sizeOf(_radioButton);
    return {};
}

void ListPanelItem::createControl(double f) {
    switch (_valueType) {
    case VALUETYPE_TOGGLESWITCH:
        _toggleSwitch = GpuToggleSwitch::create();
        _toggleSwitch->setFontSize(f);
        _toggleSwitch->setHeight(controlHeight(f));
        attachControl(_toggleSwitch, {"resize", "select"});
        break;
    case VALUETYPE_BUTTON:
        _button = GpuButton::create();
        _button->setFontSize(f);
        _button->setHeight(controlHeight(f));
        attachControl(_button, {"resize", "triggered"});
        break;
    case VALUETYPE_BUTTONBAR:
        _buttonBar = GpuButtonBar::create();
        _buttonBar->setFontSize(f);
        _buttonBar->setHeight(controlHeight(f));
        attachControl(_buttonBar, {"resize", "select"});
        break;
    case VALUETYPE_IMAGE:
        _image = GpuImage::create();
        attachControl(_image, {"triggered"});
        break;
    case VALUETYPE_SLIDER:
        _slider = GpuSlider::create();
        attachControl(_slider, {"resize", "change"});
        break;
    case VALUETYPE_RADIOBUTTON:
        _radioButton = GpuRadioButton::create(int(f * 1.5));
        attachControl(_radioButton, {"select"});
        break;
    case VALUETYPE_RADIOBAR:
        paintCheckMark(f);
        break;
    default:
        break;
    }
}

// The control sits just above the background, below what the caller and the paints add.
void ListPanelItem::attachControl(const std::shared_ptr<rt::gpu::DisplayObject>& control,
                             std::initializer_list<const char*> types) {
    for (const char* type : types) control->addEventListener(type, _controlListener);
    addChildAt(control, 1);
}

void ListPanelItem::freeControl() {
    if (auto current = control()) {
        current->removeEventListeners();
        CGUtil::deleteGpuObject(current);
    }
    _toggleSwitch.reset();
    _button.reset();
    _buttonBar.reset();
    _image.reset();
    _slider.reset();
    _radioButton.reset();
    CGUtil::deleteGpuObject(_checkImage);
    _checkImage.reset();
    _checkTexture.reset();
}

void ListPanelItem::paintCheckMark(double f) {
    // The tick is moved in by half its thickness: the bitmap starts at the drawing's origin, and
    // drawn from (0, 0) the round ends at the left and the top would be cut flat.
    const double thickness = std::max(2.0, 0.12 * f), inset = thickness / 2;
    rt::draw::Shape mark;
    auto& g = mark.graphics();
    g.lineStyle(thickness, CHECK_COLOR);
    g.moveTo(inset, inset + 0.4 * f);
    g.lineTo(inset + 0.8 * f / 3, inset + 0.6 * f);
    g.lineTo(inset + 0.8 * f, inset);
    _checkTexture = CGUtil::createTextureFrom(mark);
    if (!_checkTexture) return;
    _checkImage = std::make_shared<rt::gpu::Image>(_checkTexture);
    // The whole row is the press target, the mark included.
    _checkImage->setTouchable(false);
    _checkImage->setVisible(_checked);
    addChildAt(_checkImage, 1);
}

void ListPanelItem::setChecked(bool value) {
    if (_checked == value) return;
    _checked = value;
    if (_checkImage) _checkImage->setVisible(value);
    if (value) uncheckGroup();
}

void ListPanelItem::uncheckGroup() {
    auto owner = _owner.lock();
    if (!owner) return;
    for (int i = 0; i < owner->length(); ++i) {
        auto row = owner->getItemAt(i);
        if (row.get() != this && row->_valueType == VALUETYPE_RADIOBAR && row->groupId == groupId) row->setChecked(false);
    }
}

void ListPanelItem::build() {
    cancelBuild();

    const double w = width(), h = height();
    _quad->setLocalSize(w, h);
    double minx = w;
    const double iconWidth = placeIcon(h);
    if (auto current = control()) {
        const auto size = controlSize();
        current->setX(w - size.x - 4);
        current->setY((h - size.y) / 2);
        minx = std::min(minx, current->x());
    }
    minx = placeValueText(w, h, minx);
    if (_checkImage) {
        _checkImage->setX(w - _checkImage->width() - 4);
        _checkImage->setY((h - _checkImage->height()) / 2);
        minx = std::min(minx, _checkImage->x());
    }
    placeLabel(h, minx, iconWidth);
}

// Returns the icon's width, 0 without one. The icon follows the list's current font size.
double ListPanelItem::placeIcon(double h) {
    CGUtil::deleteGpuObject(_iconImage, false);
    _iconImage.reset();
    auto owner = _owner.lock();
    if (_textureName.empty() || !owner || !owner->textureAtlas()) return 0;
    auto texture = owner->textureAtlas()->getTexture(_textureName);
    if (!texture) return 0;
    _iconImage = std::make_shared<rt::gpu::Image>(texture);
    const double scale = owner->fontSize() / texture->height();
    _iconImage->setScaleX(scale);
    _iconImage->setScaleY(scale);
    _iconImage->setTouchable(false);
    _iconImage->setY((h - owner->fontSize()) / 2);
    addChild(_iconImage);
    return _iconImage->width();
}

std::shared_ptr<rt::gpu::TextField> ListPanelItem::makeValueText(uint32_t color) const {
    auto field = std::make_shared<rt::gpu::TextField>(0, 0, _valueText, GameScreen::fontFace,
                                                      std::trunc(_textFontSize), color, _textFontBold);
    field->setAutoSize(rt::gpu::TextField::AutoSize::BothDirections);
    field->setTouchable(false);
    return field;
}

void ListPanelItem::freeValueText() {
    CGUtil::deleteGpuObject(_textFieldBodyShade);
    CGUtil::deleteGpuObject(_textFieldBody);
    _textFieldBodyShade.reset();
    _textFieldBody.reset();
}

// Returns the leftmost x of the value elements so far.
double ListPanelItem::placeValueText(double w, double h, double minx) {
    freeValueText();
    if (_valueText.empty()) return minx;
    _textFieldBody = makeValueText(_textFontColor);
    const double x = w - _textFieldBody->width() - 4, y = (h - _textFieldBody->height()) / 2;
    if (_textFontShadeColor >= 0) {
        _textFieldBodyShade = makeValueText(uint32_t(_textFontShadeColor));
        _textFieldBodyShade->setX(x + 0.05 * _textFontSize);
        _textFieldBodyShade->setY(y + 0.05 * _textFontSize);
        addChild(_textFieldBodyShade);
    }
    _textFieldBody->setX(x);
    _textFieldBody->setY(y);
    addChild(_textFieldBody);
    return std::min(minx, x);
}

std::string ListPanelItem::wrapLabel(double lw) const {
    return wrapCaption(lw, _text, [this](double wd, std::string_view text) {
        return Module::createMultilineText(wd, text, GameScreen::fontFace, _fontSize, 0, _fontBold, false,
                                           0.2 * _fontSize, true);
    });
}

std::shared_ptr<rt::gpu::Image> ListPanelItem::makeLabel(uint32_t color) const {
    const auto field = Module::createMultilineText(0, _captionLines, GameScreen::fontFace, _fontSize, color, _fontBold,
                                                   false, 0.2 * _fontSize, true);
    auto texture = field ? CGUtil::createTextureFrom(*field) : nullptr;
    if (!texture) return nullptr;
    auto label = std::make_shared<rt::gpu::Image>(std::move(texture));
    label->setTouchable(false);
    return label;
}

void ListPanelItem::freeLabel() {
    CGUtil::deleteGpuObject(_textShadeImage);
    CGUtil::deleteGpuObject(_textImage);
    _textShadeImage.reset();
    _textImage.reset();
}

void ListPanelItem::placeLabel(double h, double minx, double iconWidth) {
    freeLabel();
    if (_text.empty()) return;
    auto owner = _owner.lock();
    const double iconRoom = _iconImage && owner ? iconWidth + owner->iconMargin() : 0;
    const double lw = minx - _fontSize - iconRoom;
    _captionLines = wrapLabel(lw);
    if (_fontShadeColor >= 0) {
        _textShadeImage = makeLabel(uint32_t(_fontShadeColor));
        if (_textShadeImage) {
            _textShadeImage->setX(iconRoom + 0.05 * _fontSize);
            _textShadeImage->setY((h - _textShadeImage->height()) / 2 + 0.05 * _fontSize);
            addChild(_textShadeImage);
        }
    }
    _textImage = makeLabel(_fontColor);
    if (!_textImage) return;
    _textImage->setX(iconRoom);
    _textImage->setY((h - _textImage->height()) / 2);
    addChild(_textImage);
}

void ListPanelItem::onControlEvent(Event& event) {
    if (!control() || event.currentTarget() != control().get()) return;
    if (event.type() == Event::RESIZE) {
        build();
        return;
    }
    dispatchEventWith(event.type(), false, event.data());
}

// Only radio-bar rows take presses. No touch is stopped, so the list scrolls at the same time.
void ListPanelItem::onQuadTouch(rt::gpu::TouchEvent& event) {
    if (_valueType != VALUETYPE_RADIOBAR) return;
    for (const auto& touch : event.getTouches(_quad.get())) {
        if (touch->target() != _quad) continue;
        if (!_touchPos) {
            if (touch->phase() != rt::gpu::TouchPhase::Began) continue;
            _quad->setAlpha(1);
            _touchPos = rt::gpu::Point{touch->globalX(), touch->globalY()};
            _touchId = touch->id();
            continue;
        }
        if (touch->id() != _touchId) continue;
        const bool ended = touch->phase() == rt::gpu::TouchPhase::Ended;
        const bool strayed = std::abs(touch->globalX() - _touchPos->x) >= CLICK_THRESHOLD ||
                             std::abs(touch->globalY() - _touchPos->y) >= CLICK_THRESHOLD;
        if (!ended && !strayed) continue;
        _quad->setAlpha(0);
        _touchPos.reset();
        if (ended) setChecked(true);
    }
}
