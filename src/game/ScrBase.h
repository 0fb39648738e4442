#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/TextField.h"

class QuorvaneButton;
class QuorvaneSlider;
class toolTips;

// The overlay layer above the room: the black fade (blackLevel 0 clear .. 1 black) with an
// optional spotlight that follows the pointer, stay-top controls kept above the fade, a
// full-size touch catcher, a background colour, a one-line info text, pause and resume, and a
// private dispatcher for the layer's own events ("quorvane_paused", "quorvane_resume", ...).
// It can carry a 22-px system bar across its top (full screen, zoom, contrast, low spec, mute,
// a volume slider, music and pause); the application's start-up makes none, so there
// systemBarHeight() is 0 and hideSysBtn has no buttons to hide.
class ScrBase : public rt::gpu::Sprite {
public:
    static constexpr double SYSTEMBAR_HEIGHT = 22;
    static constexpr int SYSBTN_FULLSCR = 0;
    static constexpr int SYSBTN_ZOOM1_2 = 1;
    static constexpr int SYSBTN_ZOOM1 = 2;
    static constexpr int SYSBTN_ZOOM2 = 3;
    static constexpr int SYSBTN_PAIDARK = 4;
    static constexpr int SYSBTN_EFFECTLOW = 5;
    static constexpr int SYSBTN_MUTE = 6;
    static constexpr int SYSBTN_BGM = 7;
    static constexpr int SYSBTN_PAUSE = 8;
    static inline std::string PAUSE_CAPTION = "GAME PAUSED";

    // One row of the system bar: a button with its Japanese and English captions, hints and
    // widths (an empty English entry falls back to the Japanese one), or, without a handler, a
    // gap of its width. The handler is given the button's SYSBTN_* index.
    struct SystemButtonRow {
        const char* text;
        const char* hint;
        const char* textEn;
        const char* hintEn;
        int style;
        double width;
        double widthEn;                  // 0: the Japanese width
        void (ScrBase::*handler)(int);   // null: a gap
    };
    static const std::array<SystemButtonRow, 15> SYSTEM_BUTTONS;
    static constexpr double SYSTEM_BUTTON_HEIGHT = 20;
    static constexpr uint32_t SYSTEMBAR_COLOR = 0xF0F0F0;
    static constexpr double VOLUME_SLIDER_WIDTH = 100;

    ScrBase();
    ~ScrBase() override;

    // Clamped to 0..1; an unchanged value does nothing, any other redraws the fade.
    double blackLevel() const { return _blackLevel; }
    void setBlackLevel(double value);
    // Spotlight diameter before zoom; 0: no spotlight.
    int32_t lightSize() const { return _lightSize; }
    void setLightSize(int32_t value);
    double zoom() const;
    void setZoom(double value);

    void resize(int32_t cx, int32_t cy);

    // true makes the full-size touch catcher, false drops it with its listeners.
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool value);

    // Callers add p as a child first, and unregister it before they remove it.
    void addStayTopControl(const std::shared_ptr<rt::gpu::DisplayObject>& p);
    void deleteStayTopControl(const std::shared_ptr<rt::gpu::DisplayObject>& p);
    // The lowest child index among the registered controls; -1 when none is registered or one
    // of them is no longer a child.
    int getTopChildIndex() const;

    // 0xRRGGBB; negative: none.
    int32_t bgColor() const { return _bgColor; }
    void setBgColor(int32_t value);

    std::string systemInfo() const;
    void setSystemInfo(const std::string& text);

    double systemBarHeight() const { return systemBar ? SYSTEMBAR_HEIGHT : 0; }
    // Builds the bar once, its buttons marked from the screen hub's audio and display switches.
    void createSystemBar();
    // Lays the bar out again and re-labels it for the current language; nothing without a bar.
    void resetSystemBar();
    // Hides system button n (SYSBTN_*) and moves the later buttons left over its place and gap;
    // the mute, music and pause buttons are never hidden. Without buttons it does nothing.
    // A button is hidden once: a second call would move the later ones again.
    void hideSysBtn(int n);
    // Brings the marks and the slider in line with the audio levels and the zoom.
    void updateSystemControls();
    void saveCookie() {}

    // While the touch catcher exists listeners go to it; otherwise to the layer's private
    // dispatcher, which carries only the layer's own events. Decided anew at each call.
    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener);
    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::Listener fn);
    void removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener);

    void readCookie() {}

    // Pausing lays the dim pause overlay over the game area, stops every tween and lets the
    // Back key resume; each change sends "quorvane_paused".
    bool paused() const { return _paused; }
    void setPaused(bool value);
    bool resumeByBackKey() const { return _resumeByBackKey; }
    void setResumeByBackKey(bool value);
    const std::shared_ptr<rt::gpu::Sprite>& pauseBlack() const { return _pauseBlack; }
    // The pause overlay's buttons, made through the command list while paused with
    // showButtonsWhenPaused; null otherwise.
    const std::shared_ptr<QuorvaneButton>& btnResume() const { return _btnResume; }
    const std::shared_ptr<QuorvaneButton>& btnMenu() const { return _btnMenu; }

    std::shared_ptr<rt::gpu::Sprite> sprite;          // the plain fade's container, holding the black quad
    std::shared_ptr<rt::gpu::Quad> systemBar;
    std::shared_ptr<rt::gpu::Quad> bgColorShape;
    std::vector<std::shared_ptr<QuorvaneButton>> systemButtons;   // indexed by SYSBTN_*; empty without a bar
    std::vector<int> systemButtonIndexes;                         // each button's row in SYSTEM_BUTTONS
    std::shared_ptr<QuorvaneSlider> volSlider;
    std::shared_ptr<toolTips> itemToolTip;                        // the room items' tooltip box, set by the application
    bool showButtonsWhenPaused = true;
    bool showTextWhenPaused = true;                   // the constructor sets false
    int32_t colorWhenPaused = 0;
    double alphaWhenPaused = 0.6;
    // Registered in order; not owned: whoever added a control keeps it.
    std::vector<std::weak_ptr<rt::gpu::DisplayObject>> stayTopControls;

private:
    void putBelow(const std::shared_ptr<rt::gpu::DisplayObject>& p, int reference);
    void placeBelowStayTop(const std::shared_ptr<rt::gpu::DisplayObject>& p);
    void redrawFade();
    void drawPlainFade();
    void drawSpotlight(int size);
    void releasePlainFade();
    void releaseSpotlight();
    void makeBands();
    void followPointer(bool on);
    void dispatch(const std::string& type);
    void makePauseOverlay();
    void releasePauseOverlay();
    void fitPauseOverlay();
    void makePauseButtons();
    void releasePauseButton(std::shared_ptr<QuorvaneButton>& button);
    void resume();
    void backToMenu();
    void onKeyDown(rt::app::KeyEvent& event);
    void labelSystemButton(QuorvaneButton& button, const SystemButtonRow& row) const;
    void placeVolumeSlider();
    void markZoom();
    void setMark(int n, bool on);
    void onVolumeSlider(double v);
    void fullScreenClicked(int n);
    void zoomClicked(int n);
    void contrastClicked(int n);
    void effectLowClicked(int n);
    void muteClicked(int n);
    void musicClicked(int n);
    void pauseClicked(int n);

    std::shared_ptr<rt::gpu::Quad> _quad;
    int32_t _width = 0;
    int32_t _height = 0;
    int32_t _lightSize = 0;
    double _blackLevel = 0;
    bool eventEntried = false;
    std::shared_ptr<rt::gpu::TextField> systemInfoText;
    double _zoom = 1;
    int32_t _bgColor = -1;
    bool _paused = false;
    std::shared_ptr<rt::gpu::Sprite> _pauseBlack;
    std::shared_ptr<QuorvaneButton> _btnResume;
    std::shared_ptr<QuorvaneButton> _btnMenu;
    bool _resumeByBackKey = false;
    std::shared_ptr<rt::gpu::Image> bitmapLight;
    std::shared_ptr<rt::gpu::Sprite> shapeBound;
    std::shared_ptr<rt::gpu::Quad> spriteMouse;
    bool _mouseEnabled = true;
    std::shared_ptr<rt::gpu::Quad> _pauseBlackQuad;
    std::shared_ptr<rt::gpu::TextField> _pauseBlackText;
    std::vector<std::shared_ptr<rt::gpu::Quad>> _quads;
    rt::gpu::EventDispatcher _dispatcher;

    rt::gpu::Point _pointer;                          // last pointer position on the native stage
    rt::app::Subscription _pointerMoves;
    rt::app::Subscription _backKey;
};
