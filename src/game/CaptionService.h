#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/tween/Handle.h"

namespace rt::draw {
class DisplayObject;
class TextField;
}
namespace rt::gpu {
class DisplayObject;
class Image;
class Texture;
}
namespace rt::tween {
class Tween;
}

// The screen hub's one large caption over the game area: a native text field rasterised into
// an image that stays above the overlay's black fade, sliding or fading in and fading out.
// It reads its format from the hub's caption fields; the hub's caption members call it.
class CaptionService final {
public:
    // The format of one caption, in captionFormat's order.
    struct Format {
        double size = 14;
        uint32_t color = 0xFFFFFF;
        int32_t hAlign = -2;
        int32_t vAlign = -2;
        int32_t margin = 10;
        double alpha = 1;
        double glow = 0;
        uint32_t glowColor = 0;
        std::string tween;
        double fadeTime = 1;
    };

    CaptionService() = delete;

    static std::string caption();
    static void setCaption(const std::string& text);
    static bool tweening();
    static const std::shared_ptr<rt::gpu::Image>& image() { return _image; }
    static const std::shared_ptr<rt::draw::TextField>& textField() { return _field; }

    static std::shared_ptr<rt::draw::TextField> createCaption(const std::string& str, const Format& format,
                                                              std::function<void()> onComplete = nullptr);
    static std::shared_ptr<rt::gpu::Image> createCaptionImage(const std::string& str, const Format& format,
                                                              std::function<void()> onComplete = nullptr);

    static void place();                     // again, after the game area changed
    static void reset();                     // drops every caption and the picture cache

    // The fonts sizes that auto size tries, largest first.
    static constexpr double AUTO_SIZES[] = {60, 50, 40, 30, 20, 10};
    static constexpr double AUTO_SIZE_GAP = 40;

private:
    static Format current();
    static void writeText(rt::draw::TextField& field, const std::string& html, const Format& format);
    static void applyGlow(rt::draw::TextField& field, const Format& format);
    static std::shared_ptr<rt::gpu::Texture> textureFor(const std::string& text, bool& owned);
    static std::shared_ptr<rt::gpu::Texture> fieldTexture(const rt::draw::TextField& field);
    static void show(const std::string& text);
    static void clear();
    static void releaseImage();
    static void stopTween();
    static void startTween(std::shared_ptr<rt::tween::Tween> tween);
    template <class T>
    static void placeObject(T& object, double width, double height, const Format& format);
    template <class T>
    static std::shared_ptr<rt::tween::Tween> entryTween(const std::shared_ptr<T>& object, double width, double height,
                                                        const Format& format);

    static inline std::shared_ptr<rt::draw::TextField> _field;
    static inline std::shared_ptr<rt::gpu::Image> _image;
    static inline bool _imageOwnsTexture = false;
    static inline std::shared_ptr<rt::tween::Tween> _tween;
    static inline rt::tween::Handle _tweenHandle;
    static inline std::vector<rt::tween::Handle> _fieldTweens;   // of the fields createCaption hands out
    static inline std::map<std::string, std::shared_ptr<rt::gpu::Texture>> _textures;   // "GAME OVER", for the run
};
