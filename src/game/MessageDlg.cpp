/*
 * Builds a message window once and reports which button closed it. show() checks the button types,
 * then places icon, message and buttons in that order, sizes the window round them and puts it
 * centred on the overlay layer. A click takes the window off its parent, stores the button type in
 * result and sends "closed" through the dialog's own dispatcher; later clicks are ignored. The
 * button type is also the index into the caption table and the button slots.
 */
#include "game/MessageDlg.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneEvent.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"

namespace {

struct Captions {
    const char* english;
    const char* japanese;
};
constexpr std::array<Captions, 4> BUTTON_CAPTIONS{{
    {"OK", "OK"},
    {"Cancel", "キャンセル"},
    {"Yes", "はい"},
    {"No", "いいえ"},
}};

}

MessageDlg::MessageDlg() { setVisible(false); }

MessageDlg::~MessageDlg() {
    // The listener holds a plain this, and button() hands out shared pointers, so a button may
    // outlive the dialog; detaching keeps a later click from reaching a destroyed object.
    for (const auto& button : _btns)
        if (button) button->removeEventListener(QuorvaneEvent::CLICK, _clickListener);
}

std::string MessageDlg::buttonCaption(int type, const std::string& lang) {
    const Captions& captions = BUTTON_CAPTIONS.at(size_t(type));
    return lang == "en" ? captions.english : captions.japanese;
}

void MessageDlg::checkTypes(const std::vector<int>& types) {
    if (types.empty()) throw std::runtime_error("MessageDlg: at least one button is needed");
    std::array<bool, 4> seen{};
    for (int type : types) {
        // The range is checked first because the type then indexes seen.
        if (type < BTN_OK || type > BTN_NO) throw std::runtime_error("MessageDlg: unknown button type " + std::to_string(type));
        if (seen[size_t(type)]) throw std::runtime_error("MessageDlg: button type " + std::to_string(type) + " given twice");
        seen[size_t(type)] = true;
    }
}

void MessageDlg::show(const std::string& caption, const std::string& message, const std::vector<int>& types) {
    // finalize() leaves the listener set, so a dialog cannot be shown again after it either.
    if (_clickListener) throw std::runtime_error("MessageDlg: already shown");
    checkTypes(types);
    setCaption(caption);
    const double messageX = placeIcon();
    makeMessage(message, messageX);
    makeButtons(types);

    const double n = double(types.size());
    // Gaps lie between buttons, not outside them: two buttons take 2 * 70 + 4 = 144 px.
    const double rowWidth = n * BTN_WIDTH + (n - 1) * BTN_PAD;
    const double messageWidth = _text ? _text->width() : 0;
    const double messageHeight = _text ? _text->height() : 0;
    const int windowWidth = int(std::max(messageX + messageWidth + TEXT_X, rowWidth));
    double contentBottom = TEXT_Y + messageHeight;
    if (icon) contentBottom = std::max(contentBottom, icon->y() + icon->height());

    // Rounded down to a whole pixel: 144 px of buttons in a 201 px window start at 28, not 28.5.
    const double firstX = std::floor((windowWidth - rowWidth) / 2);
    const double buttonY = contentBottom + 12;
    double x = firstX;
    double buttonHeight = BTN_HEIGHT;
    for (int type : types) {
        const auto& button = _btns[size_t(type)];
        button->setX(x);
        button->setY(buttonY);
        buttonHeight = button->height();
        x += BTN_WIDTH + BTN_PAD;
    }
    // With a 40 px message and no taller icon the content ends at 36 + 40 = 76, the buttons start
    // at 88 and, being 20 px high, make the window 88 + 20 + 12 = 120 px high.
    resize(windowWidth, int(buttonY + buttonHeight + 12));

    setX((GameScreen::scrWidth - width()) / 2);
    setY((GameScreen::scrHeight - height()) / 2);
    // A dialog that already has a parent stays there. shared_from_this() needs the dialog to be
    // held by a shared_ptr.
    if (!parent() && GameScreen::scrBase) GameScreen::scrBase->addChild(shared_from_this());
    setVisible(true);
}

double MessageDlg::placeIcon() {
    if (!icon) return TEXT_X;
    icon->removeFromParent();
    icon->setX(TEXT_X);
    icon->setY(TEXT_Y);
    addChild(icon);
    // The left edge for the message: a 32 px wide icon gives 10 + 32 + 4 = 46.
    return icon->x() + icon->width() + 4;
}

void MessageDlg::makeMessage(const std::string& message, double messageX) {
    rt::draw::TextField field;
    field.setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, fontSize(), 0x000000, false));
    field.setEmbedFonts(false);
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    field.setSelectable(false);
    // Before the game area is published its width is 0; a one-pixel column is the least a
    // wrapped field can take.
    field.setWidth(std::max(1.0, GameScreen::scrWidth - TEXT_X - messageX - 20));
    field.setText(message);   // plain text: markup in outside text is shown as written
    _text = CGUtil::createImageFrom(field);
    if (!_text) return;
    _text->setTouchable(false);
    _text->setX(messageX);
    _text->setY(TEXT_Y);
    addChild(_text);
}

void MessageDlg::makeButtons(const std::vector<int>& types) {
    _clickListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& event) { onButtonClick(event); });
    for (int type : types) {
        auto button = QuorvaneButton::create(QuorvaneButton::QUOBTN_STYLE_GREY);
        button->setText(buttonCaption(type, GameScreen::lang));
        button->resize(BTN_WIDTH, BTN_HEIGHT, 12);
        button->addEventListener(QuorvaneEvent::CLICK, _clickListener);
        addChild(button);
        _btns[size_t(type)] = button;
    }
}

void MessageDlg::onButtonClick(rt::gpu::Event& event) {
    auto* pressed = static_cast<QuorvaneEvent&>(event).objectAs<QuorvaneButton*>();
    const auto slot = std::find_if(_btns.begin(), _btns.end(), [&](const auto& b) { return b.get() == pressed; });
    if (slot == _btns.end() || result != BTN_NONE) return;
    auto self = shared_from_this();   // a "closed" listener may drop its last hold of the dialog
    removeFromParent();
    // The slot index is the button type. It is stored before the event goes out, so a listener
    // reading result sees the same value as nValue.
    result = int(slot - _btns.begin());
    setVisible(false);
    QuorvaneEvent closed(this, QuorvaneEvent::CLOSED);
    closed.nValue = result;
    _dispatcher.dispatchEvent(closed);
}

MessageDlg::ListenerPtr MessageDlg::addEventListener(const std::string& type, ListenerPtr listener) {
    if (type == QuorvaneEvent::CLOSED) return _dispatcher.addEventListener(type, std::move(listener));
    return CustomWindow::addEventListener(type, std::move(listener));
}

MessageDlg::ListenerPtr MessageDlg::addEventListener(const std::string& type, Listener fn) {
    return addEventListener(type, rt::gpu::EventDispatcher::makeListener(std::move(fn)));
}

void MessageDlg::removeEventListener(const std::string& type, const ListenerPtr& listener) {
    // Must choose the dispatcher as addEventListener() does, or a "closed" listener could not be
    // taken off again.
    if (type == QuorvaneEvent::CLOSED)
        _dispatcher.removeEventListener(type, listener);
    else
        CustomWindow::removeEventListener(type, listener);
}

void MessageDlg::finalize() {
    for (auto& button : _btns) {
        if (button) button->finalize();
        // An emptied slot keeps the destructor from touching a button that is already finalized.
        button = nullptr;
    }
    CGUtil::deleteGpuObject(_text, true);
    _text = nullptr;
    CGUtil::deleteGpuObject(icon, true);
    icon = nullptr;
    CustomWindow::finalize();
}
