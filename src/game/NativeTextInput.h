#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/app/Application.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/EventDispatcher.h"

namespace rt::draw {
class BitmapData;
}
namespace rt::gpu {
class Image;
class Scene;
class TouchEvent;
}

// A one-line editable text field laid over the whole scene graph, placed and sized in native
// stage pixels like a platform input field: a caret, a selection, typing, input-method
// composition and paste limited to maxChars, Enter to accept. While it has the focus the
// application's text input is on, with the candidate list beside the field. Its look is the
// native field's text on a bordered background, redrawn into one texture at the top of the
// stage after every change; what is typed is always plain text, never markup.
class NativeTextInput {
public:
    // Key codes as the application reports them (its window system's key symbols).
    static constexpr int KEY_BACKSPACE = 0x08;
    static constexpr int KEY_TAB = 0x09;
    static constexpr int KEY_RETURN = 0x0D;
    static constexpr int KEY_LINE_FEED = 0x0A;
    static constexpr int KEY_DELETE = 0x7F;
    static constexpr int KEY_RIGHT = 0x4000004F;
    static constexpr int KEY_LEFT = 0x40000050;
    static constexpr int KEY_HOME = 0x4000004A;
    static constexpr int KEY_END = 0x4000004D;
    static constexpr int KEY_KP_ENTER = 0x40000058;
    // Letters come as lower-case symbols; with Ctrl these are the editing shortcuts.
    static constexpr int KEY_A = 'a';
    static constexpr int KEY_C = 'c';
    static constexpr int KEY_V = 'v';
    static constexpr int KEY_X = 'x';

    static constexpr uint32_t SELECTION_COLOR = 0x3399FF;

    NativeTextInput();
    ~NativeTextInput();   // leaves the stage and stops listening
    NativeTextInput(const NativeTextInput&) = delete;
    NativeTextInput& operator=(const NativeTextInput&) = delete;

    // The underlying field: format, border and background colours, maxChars, editable.
    rt::draw::TextField& field() { return _field; }

    std::string text() const { return _field.text(); }
    // Outside text too is kept to one line and to maxChars; the caret goes to the end.
    void setText(const std::string& value);
    int maxChars() const { return _field.maxChars(); }
    void setMaxChars(int value);
    int length() const { return int(_chars.size()); }

    // --- place, in native stage pixels ---
    double x() const { return _x; }
    double y() const { return _y; }
    double width() const { return _width; }
    double height() const { return _height; }
    void setPosition(double x, double y);
    void setSize(double width, double height);

    // Shows the field above everything on the scene's stage, and takes key-downs while focused.
    void addToStage(rt::gpu::Scene& scene);
    void removeFromStage();
    bool onStage() const { return static_cast<bool>(_image); }
    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }

    // Focus switches the application's text input on (the input method, typed characters) and
    // blur switches it off again, dropping a composition the input method had not committed.
    bool focused() const { return _focused; }
    void setFocus(bool on);

    // --- editing; character indices count code points ---
    int caretIndex() const { return _caret; }
    int selectionBeginIndex() const { return std::min(_anchor, _caret); }
    int selectionEndIndex() const { return std::max(_anchor, _caret); }
    std::string selectedText() const;
    void setSelection(int anchor, int caret);
    void selectAll();
    // Replaces the selection with what fits under maxChars; line breaks, tabs and other control
    // characters and malformed UTF-8 are dropped.
    void insertText(const std::string& typed);
    void paste(const std::string& clipboard) { insertText(clipboard); }
    // Through the application's clipboard; nothing happens without an application.
    void copy() const;
    void cut();
    void pasteFromClipboard();

    // The input method's text not yet committed: shown underlined in place of the selection,
    // counted neither in text() nor against maxChars until it arrives through insertText.
    std::string compositionText() const;
    void setComposition(const rt::app::TextEditing& editing);
    void deleteBackward();
    void deleteForward();
    void moveCaret(int delta, bool extend = false);
    void moveCaretTo(int index, bool extend = false);
    // The character index nearest to x in the field's own pixels.
    int indexAt(double x) const;

    // A key-down while focused: editing keys edit (Shift extends the selection), Ctrl+A, C, X
    // and V select all, copy, cut and paste, Enter calls onEnter. Back is left alone, and so is
    // every key while a composition is open: the input method is using them. Characters come
    // through the application's text input, not as keys.
    void handleKey(rt::app::KeyEvent& event);

    std::function<void()> onEnter;     // Enter (character code 10 or 13)

private:
    static std::vector<std::string> characters(const std::string& text);
    void replaceSelection(const std::vector<std::string>& with);
    void setChars(std::vector<std::string> chars, int caret);
    std::string join(int begin, int end) const;
    std::vector<std::string> shownChars() const;   // the text with the composition in place of the selection
    int shownCaret() const;
    double caretX(const std::vector<std::string>& chars, int index) const;   // in the field's own pixels, scrolling left out
    void scrollToCaret();
    void handleShortcut(int code);
    void updateTextInput();
    void drawText(rt::draw::BitmapData& pixels, const std::vector<std::string>& shown);
    void redraw();
    void place();
    void onTouch(rt::gpu::TouchEvent& event);
    void keepOnTop();

    rt::draw::TextField _field;
    std::vector<std::string> _chars;   // the text, one code point each
    int _caret = 0;
    int _anchor = 0;                   // the selection's other end; equal to the caret when none
    std::vector<std::string> _composition;
    int _compositionCursor = 0;
    double _scroll = 0;                // text pixels hidden left of the field
    double _x = 0;
    double _y = 0;
    double _width = 100;
    double _height = 20;
    bool _focused = false;
    bool _textInputOn = false;         // this field switched the application's text input on

    rt::gpu::Scene* _scene = nullptr;
    std::shared_ptr<rt::gpu::Image> _image;
    rt::gpu::EventDispatcher::ListenerPtr _touchListener;
    rt::app::Subscription _keys;
    rt::app::Subscription _typed;
    rt::app::Subscription _composing;
    rt::app::Subscription _frames;
};
