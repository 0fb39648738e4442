#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/CustomWindow.h"
#include "rt/gpu/EventDispatcher.h"

class QuorvaneButton;
namespace rt::gpu {
class DisplayObject;
class Image;
}

// A message dialog on the overlay layer: a caption, a word-wrapped message and a centred row of
// grey buttons. The owner polls `result`; "closed" also reports it.
class MessageDlg : public CustomWindow {
public:
    using Listener = rt::gpu::EventDispatcher::Listener;
    using ListenerPtr = rt::gpu::EventDispatcher::ListenerPtr;

    static constexpr int BTN_NONE = -1;
    static constexpr int BTN_OK = 0;
    static constexpr int BTN_CANCEL = 1;
    static constexpr int BTN_YES = 2;
    static constexpr int BTN_NO = 3;

    static constexpr double TEXT_X = 10;
    static constexpr double TEXT_Y = 36;
    static constexpr double BTN_WIDTH = 70;
    static constexpr double BTN_HEIGHT = 20;
    static constexpr double BTN_PAD = 4;

    MessageDlg();   // hidden until shown
    ~MessageDlg() override;

    // The caption of a button type: English for lang "en", else Japanese.
    static std::string buttonCaption(int type, const std::string& lang);

    // types: the buttons in display order, each once, at least one; throws std::runtime_error
    // otherwise, before anything is built, and on a second call. The message is plain text.
    void show(const std::string& caption, const std::string& message, const std::vector<int>& types);

    // "closed" goes to the dialog's own dispatcher, every other type to the sprite.
    ListenerPtr addEventListener(const std::string& type, ListenerPtr listener);
    ListenerPtr addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, const ListenerPtr& listener);

    // Frees the buttons, the message picture and the icon, then the window.
    void finalize() override;

    const std::shared_ptr<QuorvaneButton>& button(int type) const { return _btns.at(size_t(type)); }
    const std::shared_ptr<rt::gpu::Image>& messageImage() const { return _text; }

    int result = BTN_NONE;
    std::shared_ptr<rt::gpu::DisplayObject> icon;   // optional, left of the message; the dialog frees it

private:
    static void checkTypes(const std::vector<int>& types);
    double placeIcon();
    void makeMessage(const std::string& message, double messageX);
    void makeButtons(const std::vector<int>& types);
    void onButtonClick(rt::gpu::Event& event);

    std::shared_ptr<rt::gpu::Image> _text;
    std::array<std::shared_ptr<QuorvaneButton>, 4> _btns;
    rt::gpu::EventDispatcher _dispatcher;
    ListenerPtr _clickListener;
};
