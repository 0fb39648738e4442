#include "game/InputText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/GameScreen.h"
#include "game/NativeTextInput.h"
#include "game/QuorvaneButton.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"

InputText::InputText() { setVisible(false); }

InputText::~InputText() {
    // Released without finalize: the buttons' callbacks must not reach a dialog that is gone.
    for (const auto& button : {_btnOk, _btnCancel})
        if (button) button->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
}

InputText::Zoom InputText::zoom() {
    const double deviceW = GameScreen::screenRect.width, deviceH = GameScreen::screenRect.height;
    const bool portrait = deviceW < deviceH;
    const double across = portrait ? 320 : 480, down = portrait ? 480 : 320;
    return {GameScreen::scrWidth / across, GameScreen::scrHeight / down, deviceW / across, deviceH / down};
}

void InputText::show(const std::string& caption, const std::string& prompt, const std::string& text, bool notNull,
                     int maxChars) {
    if (_textField) throw std::runtime_error("InputText: already shown");
    const Zoom z = zoom();
    textCaption()->setEmbedFonts(GameScreen::captionEmbedFonts);
    textCaption()->setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, int(14 * z.zy), 0x000000, false));
    captionX = 6 * z.zx;
    barPos = {2 * z.zx, 24 * z.zy};
    setCaption(caption);
    _notNull = notNull;

    makePrompt(prompt, z);
    fitPrompt(z);
    const double promptW = _textPrompt ? _textPrompt->width() : 0, promptH = _textPrompt ? _textPrompt->height() : 0;
    const double slotLeft = PROMPT_X * z.zx + int(1.05 * promptW);
    const double slotWidth = fittedSlotWidth(slotLeft, z);
    makeField(text, maxChars, z, slotWidth / z.zx);
    const double slotTop = PROMPT_Y * z.zy + (promptH - _textField->height() / z.ty) / 2;
    const double slotRight = slotLeft + slotWidth, slotBottom = slotTop + TEXT_HEIGHT * z.zy;

    _btnOk = makeButton("OK", BTN_WIDTH * z.zx, BTN_HEIGHT * z.zy, int(12 * z.zy), RESULT_OK);
    _btnOk->setX(slotRight - 140 * z.zx - 4 * z.zx);
    _btnOk->setY(slotBottom + 12 * z.zy);
    _btnCancel = makeButton(lang == "en" ? "Cancel" : "キャンセル", BTN_WIDTH * z.zx, BTN_HEIGHT * z.zy, 12 * z.zy,
                            RESULT_CANCEL);
    _btnCancel->setX(slotRight - 70 * z.zx);
    _btnCancel->setY(_btnOk->y());

    resize(int(10 * z.zx + slotRight), int(_btnOk->y() + _btnOk->height() + 12 * z.zy));
    placeWindow();
    if (!parent() && GameScreen::scrBase) GameScreen::scrBase->addChild(shared_from_this());
    placeField();
    _screenSize = {double(GameScreen::scrWidth), double(GameScreen::scrHeight)};
    _frameListener = addEventListener(rt::gpu::Event::ENTER_FRAME, [this](rt::gpu::Event&) { onEnterFrame(); });
    setVisible(true);
}

void InputText::makePrompt(const std::string& prompt, const Zoom& z) {
    rt::draw::TextField field;
    field.setEmbedFonts(GameScreen::captionEmbedFonts);
    field.setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, int(14 * z.zy), 0x000000, false));
    field.setMultiline(false);
    field.setAutoSize(rt::draw::TextField::AutoSize::Left);
    field.setText(prompt);
    _textPromptBitmap = CGUtil::createBitmapDataFrom(field);
    if (_textPromptBitmap.empty()) return;
    _textPrompt = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(_textPromptBitmap));
    _textPrompt->setTouchable(false);
    _textPrompt->setX(PROMPT_X * z.zx);
    _textPrompt->setY(PROMPT_Y * z.zy);
    addChild(_textPrompt);
}

// The widest the window may be: the game area less a small margin on each side.
double InputText::widthLimit(const Zoom& z) { return GameScreen::scrWidth - 2 * SCREEN_MARGIN * z.zx; }

// A prompt so long that even the narrowest field would push the window off the screen is shown
// smaller, so the field and the buttons stay on the screen beside it.
void InputText::fitPrompt(const Zoom& z) {
    if (!_textPrompt) return;
    const double room = widthLimit(z) - (PROMPT_X + MIN_TEXT_WIDTH + 10) * z.zx;
    const double needed = 1.05 * _textPrompt->width();
    if (needed <= room) return;
    const double scale = std::max(room, 1.0) / needed;
    _textPrompt->setScaleX(scale);
    _textPrompt->setScaleY(scale);
}

// The field's design width, narrowed (down to MIN_TEXT_WIDTH) by as much as the window would
// reach past the screen with it: a long prompt in a large font must not cut the window's borders.
double InputText::fittedSlotWidth(double slotLeft, const Zoom& z) {
    const double design = TEXT_WIDTH * z.zx;
    const double excess = 10 * z.zx + slotLeft + design - widthLimit(z);
    return excess > 0 ? std::max(MIN_TEXT_WIDTH * z.zx, design - excess) : design;
}

void InputText::makeField(const std::string& text, int maxChars, const Zoom& z, double widthUnits) {
    _textField = std::make_unique<NativeTextInput>();
    auto& field = _textField->field();
    field.setEmbedFonts(GameScreen::captionEmbedFonts);
    field.setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, int(14 * z.ty), 0x000000, false));
    field.setBorderColor(0x808080);
    field.setBackgroundColor(0xFFFFFF);
    _textField->setSize(widthUnits * z.tx, TEXT_HEIGHT * z.ty);
    _textField->setMaxChars(maxChars);
    _textField->setText(text);
    // A preset name is shown from its start and selected, so typing replaces it whole.
    _textField->setSelection(_textField->length(), 0);
    _textField->onEnter = [this] { accept(true); };
    if (GameScreen::gpu) _textField->addToStage(*GameScreen::gpu);
    _textField->setFocus(true);
}

std::shared_ptr<QuorvaneButton> InputText::makeButton(const std::string& caption, double width, double height,
                                                      double fontSize, int closeWith) {
    auto button = QuorvaneButton::create(QuorvaneButton::QUOBTN_STYLE_GREY);
    button->setText(caption);
    button->resize(width, height, fontSize);
    button->addEventListener(QuorvaneButton::NATIVE_CLICK, [this, closeWith](rt::gpu::Event&) {
        if (closeWith == RESULT_OK)
            accept(false);
        else
            close(RESULT_CANCEL);
    });
    addChild(button);
    return button;
}

// One window height above the centred place, never above the top nor off the left edge.
void InputText::placeWindow() {
    setX(std::max(0.0, (GameScreen::scrWidth - width()) / 2));
    setY(std::max(0.0, (GameScreen::scrHeight - height()) / 2 - height()));
}

void InputText::placeField() {
    if (!_textField || !_textPrompt || !GameScreen::gpu) return;
    // In the prompt's own units, so a prompt shown smaller keeps the field just right of it.
    const auto onStage = _textPrompt->localToGlobal({int(1.05 * _textPrompt->width()) / _textPrompt->scaleX(),
                                                     _textPrompt->texture()->height() / 2});
    const auto native = GameScreen::gpu->stageToNative(onStage);
    _textField->setPosition(native.x, native.y - _textField->height() / 2);
}

void InputText::onEnterFrame() {
    const rt::gpu::Point size{double(GameScreen::scrWidth), double(GameScreen::scrHeight)};
    if (size.x == _screenSize.x && size.y == _screenSize.y) return;
    placeWindow();
    placeField();
    _screenSize = size;
}

void InputText::accept(bool byEnter) {
    if (_notNull && text().empty()) return;
    close(RESULT_OK);
    // Clearing the stage focus is what closes the on-screen keyboard.
    if (byEnter && _textField) _textField->setFocus(false);
}

void InputText::close(int how) {
    if (result != RESULT_NONE) return;
    auto self = shared_from_this();   // the owner may drop the dialog once the result is set
    removeFromParent();
    result = how;
    setVisible(false);
    if (_textField) _textField->removeFromStage();
}

std::string InputText::text() const { return _textField ? _textField->text() : std::string(); }

void InputText::finalize() {
    if (_frameListener) removeEventListener(rt::gpu::Event::ENTER_FRAME, _frameListener);
    _frameListener = nullptr;
    if (_textField) _textField->removeFromStage();
    for (auto* button : {&_btnOk, &_btnCancel}) {
        if (*button) (*button)->finalize();
        *button = nullptr;
    }
    CGUtil::deleteGpuObject(_textPrompt, true);
    _textPrompt = nullptr;
    _textPromptBitmap.dispose();
    CustomWindow::finalize();
}
