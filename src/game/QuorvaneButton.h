#pragma once
#include <memory>
#include <string>

#include "game/QuorvaneButtonDisplayState.h"
#include "rt/app/Application.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Sprite.h"

class TextureRegionList;
namespace rt::gpu {
class Texture;
}

// The framework's older push button: a caption over a state picture, with a latched checked
// look and one of 23 styles. Its pictures come from the shared atlas under fixed names when the
// atlas holds them, else they are painted. Taps reach both a single "click" callback and the
// "quorvane_click" listeners, in that order.
class QuorvaneButton : public rt::gpu::Sprite {
public:
    using Listener = rt::gpu::EventDispatcher::Listener;
    using ListenerPtr = rt::gpu::EventDispatcher::ListenerPtr;

    static constexpr int QUOBTN_STYLE_GREY = QuorvaneButtonDisplayState::QUOBTN_STYLE_GREY;
    static constexpr int QUOBTN_STYLE_ROUND = QuorvaneButtonDisplayState::QUOBTN_STYLE_ROUND;

    static inline const std::string PICTURE_NAME = "__QuorvaneButton";
    static inline const std::string PICTURE_DOWN_NAME = "__QuorvaneButtonDown";
    static inline const std::string NATIVE_CLICK = "click";   // the native click callback's type

    static constexpr double DEFAULT_WIDTH = 80;
    static constexpr double DEFAULT_HEIGHT = 20;
    static constexpr double DEFAULT_FONT_SIZE = 12;

    // Made and built at once with the defaults: 80 × 20, font 12, no caption. A factory, as the
    // inner button links back to the sprite, which needs an owner first.
    static std::shared_ptr<QuorvaneButton> create(int astyle = QUOBTN_STYLE_GREY);
    ~QuorvaneButton() override;

    // Paints both looks of the style and adds them to regions under the atlas names; the
    // registry becomes the shared one.
    static void prepareTextureRegions(const std::shared_ptr<TextureRegionList>& regions, int astyle,
                                      double wd = DEFAULT_WIDTH, double ht = DEFAULT_HEIGHT);
    // Buttons built before keep their pictures until they rebuild.
    static void setTextureRegions(const std::shared_ptr<TextureRegionList>& regions);
    static const std::shared_ptr<TextureRegionList>& textureRegions() { return s_regions; }
    // Whether the shared atlas holds both pictures of the style.
    static bool atlasHolds(int astyle);

    void finalize();

    const std::string& text() const { return _text; }
    void setText(const std::string& value);          // rebuilds, even for the same text
    bool fullScreenButton() const { return _fullScreen; }
    void setFullScreenButton(bool value);
    void resize(double wd, double ht, double ftsz = 0);
    bool checked() const { return _checked; }
    void setChecked(bool value);
    const std::string& hint() const { return _hint; }
    void setHint(const std::string& value) { _hint = value; }

    int style() const { return _style; }
    double paintWidth() const { return _width; }
    double paintHeight() const { return _height; }
    double fontSize() const { return _fontSize; }
    const std::shared_ptr<rt::gpu::Button>& innerButton() const { return _button; }

    // "touch" goes to the current inner button (lost at the next rebuild), "quorvane_click" to
    // the button's own dispatcher (kept), "click" becomes the single callback (remove clears it
    // whatever listener is given); other types are ignored.
    ListenerPtr addEventListener(const std::string& type, ListenerPtr listener);
    ListenerPtr addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, const ListenerPtr& listener);

    // The native stage's display state (rt::app::DisplayState), which the full-screen button
    // switches; normal without a native stage.
    static std::string displayState();

protected:
    explicit QuorvaneButton(int astyle);

private:
    void build();
    void releaseInner();
    bool pictureFromAtlas(std::shared_ptr<rt::gpu::Texture>& up, std::shared_ptr<rt::gpu::Texture>& down) const;
    std::shared_ptr<rt::gpu::Texture> paintTexture(int type) const;
    void styleCaption();
    void onTriggered();
    void onStageMouseDown(const rt::app::TouchPoint& point);

    static inline std::shared_ptr<TextureRegionList> s_regions;

    std::shared_ptr<rt::gpu::Button> _button;
    double _width = DEFAULT_WIDTH;
    double _height = DEFAULT_HEIGHT;
    double _fontSize = DEFAULT_FONT_SIZE;
    bool _checked = false;
    int _style;
    std::string _hint;
    std::string _text;
    ListenerPtr _click;
    bool _fullScreen = false;
    rt::gpu::EventDispatcher _dispatcher;
    ListenerPtr _triggered;
    rt::app::Subscription _stageMouseDown;
};
