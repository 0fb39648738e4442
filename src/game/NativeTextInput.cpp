/*
 * Implements a single-line text input drawn into one image on the stage. The text is held as a
 * list of UTF-8 characters, so caret, anchor and length limit count characters and not bytes.
 * Typing, deleting and pasted text replace the selection through setChars(), which keeps the list
 * and the layout field equal, then scrolls and redraws. Text still being composed by an input
 * method is kept apart and merged in for display alone. Application callbacks live from
 * addToStage() to removeFromStage() and act while the field has focus.
 */
#include "game/NativeTextInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "rt/app/Clipboard.h"
#include "rt/draw/BitmapData.h"
#include "rt/draw/Shape.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"

namespace {

// Bytes in the UTF-8 sequence a lead byte opens; 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead) {
    // Bytes 0x80 to 0xBF continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
    // those from 0xF5 up would pass U+10FFFF; these fall through to 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isControl(const std::string& character) {
    // Reads the first byte unchecked, so the character must not be empty. Line breaks and tabs
    // count as controls, which keeps the text on one line.
    const auto c = static_cast<unsigned char>(character[0]);
    return character.size() == 1 && (c < 0x20 || c == 0x7F);
}

// The first count characters as one string.
std::string concat(const std::vector<std::string>& chars, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < chars.size(); ++i) out += chars[i];
    return out;
}

constexpr double CARET_INSET = 3;      // the caret's gap to the top and bottom edges
constexpr double SCROLL_MARGIN = 4;    // room kept right of the caret when the text scrolls
constexpr double SELECTION_ALPHA = 0.35;

}

NativeTextInput::NativeTextInput() {
    _field.setEditable(true);
    _field.setMultiline(false);
    _field.setWordWrap(false);
    _field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    _field.setBorder(true);
    _field.setBackground(true);
}

// The application callbacks capture this and must be cancelled before the object goes.
NativeTextInput::~NativeTextInput() { removeFromStage(); }

// Splits text into whole UTF-8 characters and leaves out control characters and broken bytes. For
// the bytes 61 C3 41, C3 lacks its continuation byte and is skipped, which gives "a" and "A".
std::vector<std::string> NativeTextInput::characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const int n = sequenceLength(static_cast<unsigned char>(text[i]));
        // The length test comes first, so the loop below cannot read past the end of a sequence
        // cut short.
        bool valid = n > 0 && i + size_t(n) <= text.size();
        for (int k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) == 0x80;
        if (!valid) {
            ++i;   // a stray byte is dropped, the rest of the text kept
            continue;
        }
        std::string character = text.substr(i, size_t(n));
        if (!isControl(character)) out.push_back(std::move(character));
        i += size_t(n);
    }
    return out;
}

// Joins the characters from begin up to but not including end. Unlike concat() it does not check
// the range, so both must lie within 0 and length().
std::string NativeTextInput::join(int begin, int end) const {
    std::string out;
    for (int i = begin; i < end; ++i) out += _chars[size_t(i)];
    return out;
}

void NativeTextInput::setText(const std::string& value) {
    auto chars = characters(value);
    const int caret = int(chars.size());
    setChars(std::move(chars), caret);
}

// Passing the present text through setChars() again cuts it to the new limit; this also drops a
// selection.
void NativeTextInput::setMaxChars(int value) {
    _field.setMaxChars(value);
    setChars(_chars, _caret);
}

// Text changes end here. A limit of 0 or less means none; otherwise the surplus is cut from the
// end. The caret is clamped after the cut, so a caller may pass a position that no longer exists,
// and the selection collapses onto it.
void NativeTextInput::setChars(std::vector<std::string> chars, int caret) {
    if (maxChars() > 0 && int(chars.size()) > maxChars()) chars.resize(size_t(maxChars()));
    _chars = std::move(chars);
    _field.setText(join(0, length()));
    _caret = _anchor = std::clamp(caret, 0, length());
    scrollToCaret();
    redraw();
}

std::string NativeTextInput::selectedText() const { return join(selectionBeginIndex(), selectionEndIndex()); }

// The anchor is the end that stays put and the caret the end that moves, so the anchor may be the
// larger index. Both are clamped, which lets callers pass positions out of range.
void NativeTextInput::setSelection(int anchor, int caret) {
    _anchor = std::clamp(anchor, 0, length());
    _caret = std::clamp(caret, 0, length());
    scrollToCaret();
    redraw();
}

void NativeTextInput::selectAll() { setSelection(0, length()); }

// The limit shortens the inserted text and not what follows the selection. With a limit of 5,
// "abcd" and "bc" selected, inserting "xyz123" keeps 2 characters, has room for 3 and gives
// "axyzd" with the caret at 4.
void NativeTextInput::replaceSelection(const std::vector<std::string>& with) {
    const int begin = selectionBeginIndex(), end = selectionEndIndex();
    const int kept = length() - (end - begin);
    const int room = maxChars() > 0 ? std::max(0, maxChars() - kept) : std::numeric_limits<int>::max();
    const int taken = std::min(room, int(with.size()));
    std::vector<std::string> chars(_chars.begin(), _chars.begin() + begin);
    chars.insert(chars.end(), with.begin(), with.begin() + taken);
    chars.insert(chars.end(), _chars.begin() + end, _chars.end());
    setChars(std::move(chars), begin + taken);
}

void NativeTextInput::insertText(const std::string& typed) {
    if (!_field.editable()) return;
    _composition.clear();   // committed text ends the composition it came from
    const auto with = characters(typed);
    // Empty input still deletes a selection. With nothing to insert or delete, the redraw is
    // needed to take the ended composition off the picture.
    if (!with.empty() || _anchor != _caret)
        replaceSelection(with);
    else
        redraw();
}

void NativeTextInput::copy() const {
    auto* app = rt::app::Application::current();
    // Without a selection the clipboard keeps what it holds.
    if (app && _anchor != _caret) app->clipboard().setText(selectedText());
}

void NativeTextInput::cut() {
    if (!_field.editable()) return;
    copy();
    if (_anchor != _caret) replaceSelection({});
}

void NativeTextInput::pasteFromClipboard() {
    if (auto* app = rt::app::Application::current()) paste(app->clipboard().text());
}

std::string NativeTextInput::compositionText() const { return concat(_composition, _composition.size()); }

void NativeTextInput::setComposition(const rt::app::TextEditing& editing) {
    if (!_field.editable()) return;
    _composition = characters(editing.text);
    // The cursor counts characters within the composition and is clamped because characters() may
    // have dropped some.
    _compositionCursor = std::clamp(editing.cursor, 0, int(_composition.size()));
    scrollToCaret();
    redraw();
}

// The composition stands in for the selection without changing _chars: with "bc" selected in
// "abcd", composing "xy" shows "axyd".
std::vector<std::string> NativeTextInput::shownChars() const {
    if (_composition.empty()) return _chars;
    std::vector<std::string> shown(_chars.begin(), _chars.begin() + selectionBeginIndex());
    shown.insert(shown.end(), _composition.begin(), _composition.end());
    shown.insert(shown.end(), _chars.begin() + selectionEndIndex(), _chars.end());
    return shown;
}

int NativeTextInput::shownCaret() const {
    // In that example a composition cursor of 1 puts the caret at 1 + 1 = 2, between "x" and "y".
    return _composition.empty() ? _caret : selectionBeginIndex() + _compositionCursor;
}

void NativeTextInput::deleteBackward() {
    if (!_field.editable()) return;
    // With no selection the anchor is moved back by one, so the character before the caret becomes
    // the selection to remove. At the start of the text nothing happens.
    if (_anchor == _caret && _caret > 0) _anchor = _caret - 1;
    if (_anchor != _caret) replaceSelection({});
}

void NativeTextInput::deleteForward() {
    if (!_field.editable()) return;
    // Here the anchor moves forward instead; the caret stays where it is after the removal.
    if (_anchor == _caret && _caret < length()) _anchor = _caret + 1;
    if (_anchor != _caret) replaceSelection({});
}

void NativeTextInput::moveCaret(int delta, bool extend) {
    // Without extending, an arrow collapses a selection to its side first.
    if (!extend && _anchor != _caret) {
        moveCaretTo(delta < 0 ? selectionBeginIndex() : selectionEndIndex());
        return;
    }
    // May step to -1 or length() + 1; setSelection() clamps it.
    moveCaretTo(_caret + delta, extend);
}

void NativeTextInput::moveCaretTo(int index, bool extend) { setSelection(extend ? _anchor : index, index); }

// Gives the caret's place in the unscrolled text by laying out the characters before it in a
// separate field of the same format. Callers subtract _scroll to get a place in the box.
double NativeTextInput::caretX(const std::vector<std::string>& chars, int index) const {
    if (index <= 0) return rt::draw::TextField::GUTTER;
    rt::draw::TextField prefix;
    prefix.setDefaultTextFormat(_field.defaultTextFormat());
    prefix.setAutoSize(rt::draw::TextField::AutoSize::Left);
    prefix.setText(concat(chars, size_t(index)));
    return rt::draw::TextField::GUTTER + prefix.textWidth();
}

// Finds the caret place nearest to x, a position in the visible box. With places at 2, 10 and 18
// and a target of 13 the distances are 11, 3 and 5, so the result is 1; on a tie the lower index
// wins. Each step lays out a prefix, so the cost grows with the length of the text.
int NativeTextInput::indexAt(double x) const {
    const double target = x + _scroll;
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i <= length(); ++i) {
        const double distance = std::abs(caretX(_chars, i) - target);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void NativeTextInput::scrollToCaret() {
    const double x = caretX(shownChars(), shownCaret());
    // In a 100 px box a caret at 130 with no scroll exceeds 96, so _scroll becomes 34 and the
    // caret shows at 96. The next line handles a caret left of the box and keeps _scroll from
    // going below 0.
    if (x - _scroll > _width - SCROLL_MARGIN) _scroll = x - _width + SCROLL_MARGIN;
    if (x - _scroll < rt::draw::TextField::GUTTER) _scroll = std::max(0.0, x - rt::draw::TextField::GUTTER);
}

void NativeTextInput::setPosition(double x, double y) {
    _x = x;
    _y = y;
    place();
}

void NativeTextInput::setSize(double width, double height) {
    // At least one pixel each way, since redraw() makes a bitmap of this size.
    _width = std::max(1.0, width);
    _height = std::max(1.0, height);
    scrollToCaret();
    redraw();
}

void NativeTextInput::setFocus(bool on) {
    if (on == _focused) return;
    _focused = on;
    // Leaving the field discards an unfinished composition; it is cleared before the redraw so
    // that it vanishes from the picture.
    if (!on) _composition.clear();
    updateTextInput();
    redraw();
}

// Text input follows the focus of a field on the stage, and its area follows the field.
void NativeTextInput::updateTextInput() {
    auto* app = rt::app::Application::current();
    const bool wanted = app && _focused && onStage();
    const rt::app::StageArea area{_x, _y, _width, _height};
    // Input that is already on just has its area moved, so place() can call this often without
    // starting it again.
    if (wanted)
        _textInputOn ? app->setTextInputArea(area) : app->startTextInput(area);
    else if (_textInputOn && app)
        app->stopTextInput();
    _textInputOn = wanted;
}

void NativeTextInput::addToStage(rt::gpu::Scene& scene) {
    // Adding twice would otherwise leave the earlier image and its callbacks behind.
    removeFromStage();
    _scene = &scene;
    // A one-pixel placeholder, replaced by the redraw at the end.
    _image = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(1, 1)));
    _touchListener = _image->addEventListener(rt::gpu::Event::TOUCH,
                                              [this](rt::gpu::Event& e) { onTouch(static_cast<rt::gpu::TouchEvent&>(e)); });
    scene.stage()->addChild(_image);
    if (auto* app = rt::app::Application::current()) {
        _keys = app->onKeyDown([this](rt::app::KeyEvent& event) {
            // Several fields may be on the stage at once, and each gets these callbacks; the focus
            // decides which one acts.
            if (_focused) handleKey(event);
        });
        _typed = app->onTextInput([this](const std::string& typed) {
            if (_focused) insertText(typed);
        });
        _composing = app->onTextEditing([this](const rt::app::TextEditing& editing) {
            if (_focused) setComposition(editing);
        });
        _frames = app->onEnterFrame([this](int) { keepOnTop(); });
    }
    redraw();
    updateTextInput();
}

void NativeTextInput::removeFromStage() {
    _keys.cancel();
    _typed.cancel();
    _composing.cancel();
    _frames.cancel();
    _composition.clear();
    if (!_image) return;
    _image->removeEventListeners();
    _image->removeFromParent(true);
    // Image and scene are dropped before updateTextInput(), which asks onStage() whether input is
    // still wanted. _focused is kept, so a focused field takes input again when it is added back.
    _image = nullptr;
    _scene = nullptr;
    updateTextInput();
}

// Dialogs and sheets added after the field would cover it; a platform field lies above them all.
void NativeTextInput::keepOnTop() {
    if (!_image || !_scene) return;
    auto stage = _scene->stage();
    // The order is changed only when something else is on top, as this runs each frame. An image
    // moved to another parent is left alone.
    if (_image->parent() == stage && stage->getChildIndex(_image) != stage->numChildren() - 1)
        stage->setChildIndex(_image, stage->numChildren() - 1);
}

void NativeTextInput::place() {
    if (!_image || !_scene) return;
    // Position and size are held in native coordinates. Converting both corners gives the size in
    // stage units as well: if the stage is shown at twice its size, a field 100 wide becomes 50.
    const auto topLeft = _scene->nativeToStage({_x, _y});
    const auto bottomRight = _scene->nativeToStage({_x + _width, _y + _height});
    _image->setX(topLeft.x);
    _image->setY(topLeft.y);
    _image->setWidth(bottomRight.x - topLeft.x);
    _image->setHeight(bottomRight.y - topLeft.y);
    updateTextInput();
}

// Paints the whole box anew, from back to front: background, text, selection or caret, border. The
// border comes last so that scrolled text cannot cover it.
void NativeTextInput::redraw() {
    if (!_image) return;
    // Rounded up so that a fractional size still fits: a width of 100.4 gives 101 pixels.
    const int w = int(std::ceil(_width)), h = int(std::ceil(_height));
    rt::draw::BitmapData pixels(w, h);
    if (_field.background()) pixels.fillRect(pixels.rect(), 0xFF000000 | _field.backgroundColor());

    const auto shown = shownChars();
    drawText(pixels, shown);

    const double caret = caretX(shown, shownCaret()) - _scroll;
    // A composition already takes the selection's place in the shown text, so the caret is drawn
    // instead. The selection is translucent because it lies over the text.
    if (_anchor != _caret && _composition.empty()) {
        const double from = caretX(_chars, _anchor) - _scroll;
        rt::draw::Shape selection;
        selection.graphics().beginFill(SELECTION_COLOR, SELECTION_ALPHA);
        // In a box 24 px high the selection runs from y 2 to 22, one pixel beyond the caret at
        // both ends.
        selection.graphics().drawRect(std::min(from, caret), CARET_INSET - 1, std::abs(caret - from), h - 2 * (CARET_INSET - 1));
        selection.graphics().endFill();
        pixels.draw(selection);
    } else if (_focused) {
        const uint32_t color = _field.defaultTextFormat().color.value_or(0x000000);
        pixels.fillRect({std::floor(caret), CARET_INSET, 1, h - 2 * CARET_INSET}, 0xFF000000 | color);
    }
    if (_field.border()) {
        const uint32_t edge = 0xFF000000 | _field.borderColor();
        pixels.fillRect({0, 0, double(w), 1}, edge);
        pixels.fillRect({0, double(h - 1), double(w), 1}, edge);
        pixels.fillRect({0, 0, 1, double(h)}, edge);
        pixels.fillRect({double(w - 1), 0, 1, double(h)}, edge);
    }

    _image->setTexture(rt::gpu::Texture::fromBitmapData(std::move(pixels)));
    // The image first takes the new picture's size, then place() fits it to the stage; the other
    // way round would undo the fitting.
    _image->readjustSize();
    place();
}

// The field draws its own box around its text's width; ours is the fixed field box. A
// composition is shown in the text, underlined, only for the drawing.
void NativeTextInput::drawText(rt::draw::BitmapData& pixels, const std::vector<std::string>& shown) {
    // Both settings are saved because redraw() still reads the border after this returns, and
    // later redraws read the background.
    const bool border = _field.border(), background = _field.background();
    _field.setBorder(false);
    _field.setBackground(false);
    if (!_composition.empty()) {
        _field.setText(concat(shown, shown.size()));
        rt::draw::TextFormat underline;
        underline.underline = true;
        const int begin = selectionBeginIndex();
        _field.setTextFormat(underline, begin, begin + int(_composition.size()));
    }
    // Taken after the border is off and any composition is in, so the height is that of what is
    // drawn. A field 18 px high in a 24 px box starts at y 3.
    const double top = std::round((pixels.height() - _field.height()) / 2);
    pixels.draw(_field, rt::draw::Matrix::translation(-_scroll, top));
    // Puts the committed text back, so the field agrees with _chars again.
    if (!_composition.empty()) _field.setText(join(0, length()));
    _field.setBorder(border);
    _field.setBackground(background);
}

void NativeTextInput::onTouch(rt::gpu::TouchEvent& event) {
    const auto touch = event.getTouch(_image.get());
    if (!touch) return;
    const auto local = touch->getLocation(_image.get());
    if (touch->phase() == rt::gpu::TouchPhase::Began) {
        setFocus(true);
        // Sets anchor and caret together; the moves that follow extend the selection from this
        // point.
        moveCaretTo(indexAt(local.x));
    } else if (touch->phase() == rt::gpu::TouchPhase::Moved) {
        moveCaretTo(indexAt(local.x), true);
    }
}

void NativeTextInput::handleKey(rt::app::KeyEvent& event) {
    // During a composition the keys belong to the input method; Backspace, for example, must not
    // delete committed text as well.
    if (!_composition.empty()) return;
    const int code = event.keyCode();
    if (event.ctrlKey()) {
        // Ctrl combinations end here, so Ctrl with an arrow or Backspace does not edit or move the
        // caret.
        handleShortcut(code);
        return;
    }
    const bool extend = event.shiftKey();
    switch (code) {
    case KEY_RETURN:
    case KEY_LINE_FEED:
    case KEY_KP_ENTER:
        if (onEnter) {
            const auto accept = onEnter;   // accepting may release this field
            accept();
        }
        return;
    case KEY_BACKSPACE:
        deleteBackward();
        return;
    case KEY_DELETE:
        deleteForward();
        return;
    case KEY_LEFT:
        moveCaret(-1, extend);
        return;
    case KEY_RIGHT:
        moveCaret(1, extend);
        return;
    case KEY_HOME:
        moveCaretTo(0, extend);
        return;
    case KEY_END:
        moveCaretTo(length(), extend);
        return;
    // Printable keys need no case: their text arrives through the text input callback.
    default:
        return;
    }
}

void NativeTextInput::handleShortcut(int code) {
    switch (code) {
    case KEY_A:
        selectAll();
        return;
    case KEY_C:
        copy();
        return;
    case KEY_X:
        cut();
        return;
    case KEY_V:
        pasteFromClipboard();
        return;
    default:
        return;
    }
}
