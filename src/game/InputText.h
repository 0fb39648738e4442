#pragma once
#include <memory>
#include <string>

#include "game/CustomWindow.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"

class NativeTextInput;
class QuorvaneButton;
namespace rt::gpu {
class Image;
}

// The name-entry dialog on the overlay layer: a caption, a prompt, a native one-line field laid
// over the scene next to the prompt, and OK and Cancel. The owner polls `result`.
class InputText : public CustomWindow {
public:
    static constexpr int RESULT_NONE = 0;
    static constexpr int RESULT_OK = 1;
    static constexpr int RESULT_CANCEL = 2;

    // In units of a 320 × 480 design.
    static constexpr double PROMPT_X = 10;
    static constexpr double PROMPT_Y = 40;
    static constexpr double TEXT_WIDTH = 100;
    static constexpr double TEXT_HEIGHT = 20;
    static constexpr double BTN_WIDTH = 70;
    static constexpr double BTN_HEIGHT = 20;
    static constexpr double MIN_TEXT_WIDTH = 80;   // the field is narrowed no further to fit the screen
    static constexpr double SCREEN_MARGIN = 4;     // kept between a window that had to fit and the edges

    InputText();   // hidden until shown
    ~InputText() override;

    // Builds and shows the dialog and its field, preset to text and limited to maxChars
    // characters (0: no limit); the preset text is held to that limit too. Called once per
    // dialog: a second call throws std::runtime_error.
    void show(const std::string& caption, const std::string& prompt, const std::string& text = "",
              bool notNull = true, int maxChars = 0);

    // The field's text, readable after closing until finalize.
    std::string text() const;

    // Removes the listeners and the field, frees the buttons and the prompt, then the window.
    void finalize() override;

    const std::shared_ptr<QuorvaneButton>& btnOk() const { return _btnOk; }
    const std::shared_ptr<QuorvaneButton>& btnCancel() const { return _btnCancel; }
    NativeTextInput* textField() const { return _textField.get(); }
    const std::shared_ptr<rt::gpu::Image>& textPrompt() const { return _textPrompt; }

private:
    struct Zoom {
        double zx, zy, tx, ty;
    };
    static Zoom zoom();
    void makePrompt(const std::string& prompt, const Zoom& z);
    static double widthLimit(const Zoom& z);
    void fitPrompt(const Zoom& z);
    static double fittedSlotWidth(double slotLeft, const Zoom& z);
    void makeField(const std::string& text, int maxChars, const Zoom& z, double widthUnits);
    std::shared_ptr<QuorvaneButton> makeButton(const std::string& caption, double width, double height,
                                               double fontSize, int closeWith);
    void placeWindow();
    void placeField();
    void onEnterFrame();
    void accept(bool byEnter);
    void close(int how);

    std::shared_ptr<QuorvaneButton> _btnOk;
    std::shared_ptr<QuorvaneButton> _btnCancel;
    bool _notNull = false;
    std::unique_ptr<NativeTextInput> _textField;

public:
    int result = RESULT_NONE;
    std::string lang;   // "en" gives the English Cancel caption

private:
    std::shared_ptr<rt::gpu::Image> _textPrompt;
    rt::draw::BitmapData _textPromptBitmap;
    rt::gpu::Point _screenSize;
    rt::gpu::EventDispatcher::ListenerPtr _frameListener;
};
