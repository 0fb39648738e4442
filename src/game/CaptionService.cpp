/*
 * Shows one large caption on the overlay layer and also builds separate caption fields and images
 * for callers. Text given to setCaption goes to show, which writes it into the shared field, turns
 * it into a texture, places the image and starts its entry tween; empty text goes to clear, which
 * fades the image out. The shared field, image and tween are replaced or dropped in a fixed order,
 * tween first, so that no tween is left working on a released picture. The format is read from
 * GameScreen at the time of the call, so its fields must be set before the caption.
 */
#include "game/CaptionService.h"

#include <stdexcept>
#include <type_traits>

#include "game/EmbeddedPicture.h"
#include "game/GameScreen.h"
#include "game/ScrBase.h"
#include "general/CGUtil.h"
#include "rt/draw/GlowFilter.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"

using rt::tween::Easing;
using rt::tween::Property;

namespace {

// The one text that is shown from an embedded picture instead of the rasterised field; textureFor
// compares the whole caption with it.
const std::string GAME_OVER = "GAME OVER";

rt::draw::TextField::AutoSize anchorOf(int32_t hAlign) {
    switch (hAlign) {
    case GameScreen::CAPTION_HALIGN_CENTER: return rt::draw::TextField::AutoSize::Center;
    case GameScreen::CAPTION_HALIGN_RIGHT: return rt::draw::TextField::AutoSize::Right;
    default: return rt::draw::TextField::AutoSize::Left;
    }
}

// A value that is none of the three constants is itself the x in pixels, and the margin is then
// ignored. On an 800 px wide area a 200 px caption with margin 10 lands at 10, 300 or 590 for
// left, centre or right.
double alignedX(int32_t hAlign, int32_t margin, double width) {
    switch (hAlign) {
    case GameScreen::CAPTION_HALIGN_LEFT: return margin;
    case GameScreen::CAPTION_HALIGN_CENTER: return (GameScreen::scrWidth - width) / 2;
    case GameScreen::CAPTION_HALIGN_RIGHT: return GameScreen::scrWidth - margin - width;
    default: return hAlign;
    }
}

double alignedY(int32_t vAlign, int32_t margin, double height) {
    switch (vAlign) {
    case GameScreen::CAPTION_VALIGN_TOP: return margin;
    case GameScreen::CAPTION_VALIGN_MIDDLE: return (GameScreen::scrHeight - height) / 2;
    case GameScreen::CAPTION_VALIGN_BOTTOM: return GameScreen::scrHeight - margin - height;
    default: return vAlign;
    }
}

std::shared_ptr<rt::draw::TextField> makeField(const CaptionService::Format& format) {
    auto field = std::make_shared<rt::draw::TextField>();
    // With size 0 the field gets no format here, because writeText sets one for each size it
    // tries.
    if (format.size > 0) field->setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, format.size, format.color));
    field->setMultiline(true);
    field->setWordWrap(false);
    field->setSelectable(false);
    return field;
}

}

CaptionService::Format CaptionService::current() {
    // The values are matched to Format's fields by position, so a field added or moved there must
    // be moved here too.
    return {GameScreen::captionSize,     GameScreen::captionColor, GameScreen::captionHAlign,
            GameScreen::captionVAlign,   GameScreen::captionMargin, GameScreen::captionAlpha,
            GameScreen::captionGlow,     GameScreen::captionGlowColor, GameScreen::captionTweenType,
            GameScreen::captionFadeTime};
}

std::string CaptionService::caption() { return _field ? _field->text() : ""; }

bool CaptionService::tweening() { return _tween && _tweenHandle.active(); }

void CaptionService::setCaption(const std::string& text) {
    if (text.empty())
        clear();
    else
        show(text);
}

// Auto size (size 0) takes the largest size at which the text fits the game area less a gap.
void CaptionService::writeText(rt::draw::TextField& field, const std::string& html, const Format& format) {
    field.setAutoSize(anchorOf(format.hAlign));
    field.setAlpha(format.alpha);
    if (format.size > 0) {
        field.setHtmlText(html);
        return;
    }
    // Only the width is tested. On a 640 px wide area the limit is 600: a text 750 px wide at size
    // 60, 620 at 50 and 500 at 40 stops at 40. If no size fits, the field is left at 10, the last
    // one tried.
    for (double size : AUTO_SIZES) {
        field.setDefaultTextFormat(rt::draw::TextFormat(GameScreen::fontFace, size, format.color));
        field.setHtmlText(html);
        if (field.width() <= GameScreen::scrWidth - AUTO_SIZE_GAP) break;
    }
}

void CaptionService::applyGlow(rt::draw::TextField& field, const Format& format) {
    if (format.glow == 0) {
        field.setFilters({});
        return;
    }
    // Must run after writeText, since auto size settles the font size only there.
    const double fontSize = field.defaultTextFormat().size.value_or(12);
    // A positive glow is the blur in pixels, a negative one a share of the font size: -0.25 at
    // size 40 gives a blur of 10.
    const double blur = format.glow > 0 ? format.glow : fontSize * -format.glow;
    field.setFilters({rt::draw::GlowFilter(format.glowColor, 1, blur, blur)});
}

std::shared_ptr<rt::gpu::Texture> CaptionService::textureFor(const std::string& text, bool& owned) {
    // The cached picture is used again by later captions, so it is reported as not owned and
    // releaseImage passes that on when it deletes the image. A texture made from the field belongs
    // to its image alone.
    owned = text != GAME_OVER;
    if (!owned) {
        auto& cached = _textures[GAME_OVER];
        if (!cached) cached = EmbeddedPicture::texture(EmbeddedPicture::GAME_OVER);
        return cached;
    }
    return fieldTexture(*_field);
}

// The picture is the field's own box, so a caption is placed by the field's size, glow or not;
// a field with nothing to draw still gives a (transparent) picture to place.
std::shared_ptr<rt::gpu::Texture> CaptionService::fieldTexture(const rt::draw::TextField& field) {
    if (auto texture = CGUtil::createTextureFrom(field)) return texture;
    return rt::gpu::Texture::fromBitmapData(rt::draw::BitmapData(1, 1, true, 0));
}

void CaptionService::show(const std::string& text) {
    // Checked before anything changes, so a caption already held stays as it was when this throws.
    if (!GameScreen::scrBase) throw std::logic_error("the overlay layer does not exist yet");
    const Format format = current();
    if (!_field) {
        _field = makeField(format);
        _field->setEmbedFonts(GameScreen::captionEmbedFonts);
    } else if (format.size > 0) {
        // Only size and colour are overlaid; whatever else the kept field's format holds survives
        // from one caption to the next.
        rt::draw::TextFormat update;
        update.size = format.size;
        update.color = format.color;
        _field->setDefaultTextFormat(_field->defaultTextFormat().overlaid(update));
    }
    // The field is written even when the embedded picture will be shown, because caption() reads
    // its answer from the field.
    writeText(*_field, text, format);
    applyGlow(*_field, format);
    bool owned = false;
    auto texture = textureFor(text, owned);

    // A caption replacing one that is still moving shows at once: the player has seen it come.
    const bool wasMoving = tweening();
    // stopTween makes tweening() false, so wasMoving has to be taken before it. It is also true
    // while an old caption fades out, and the new one then appears without an entry.
    stopTween();
    releaseImage();
    ScrBase& layer = *GameScreen::scrBase;
    _image = std::make_shared<rt::gpu::Image>(std::move(texture));
    _imageOwnsTexture = owned;
    _image->setTouchable(false);
    layer.addChild(_image);
    layer.addStayTopControl(_image);
    // The image must stand at its final place before entryTween runs, which takes the current
    // position as the target of the slide.
    place();
    _image->setAlpha(format.alpha);
    if (!wasMoving && format.fadeTime > 0) startTween(entryTween(_image, _image->width(), _image->height(), format));
}

void CaptionService::clear() {
    // Without an image there is nothing to fade, so clearing twice does no harm once the first
    // fade has ended.
    if (!_image) return;
    const double fadeTime = GameScreen::captionFadeTime;
    if (fadeTime <= 0) {
        stopTween();
        releaseImage();
        _field.reset();
        return;
    }
    // An entry still under way is ended first, so that it does not work against the fade on the
    // same image.
    stopTween();
    auto exit = rt::tween::Tween::create(_image, fadeTime, Easing::OutQuad);
    exit->fadeTo(0);
    // The field is kept until the fade is over, so caption() goes on returning the old text and
    // tweening() stays true until then.
    exit->onComplete([] {
        stopTween();
        releaseImage();
        _field.reset();
    });
    startTween(exit);
}

void CaptionService::releaseImage() {
    if (!_image) return;
    // The image leaves the layer's stay-on-top list before it is deleted, and the layer may
    // already be gone by then.
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(_image);
    CGUtil::deleteGpuObject(_image, _imageOwnsTexture);
    _image.reset();
}

// The tween is only dropped here, never inside its own callback's run: the juggler keeps it
// alive until the callback returns.
void CaptionService::stopTween() {
    _tweenHandle.cancel();
    _tween.reset();
}

void CaptionService::startTween(std::shared_ptr<rt::tween::Tween> tween) {
    _tween = std::move(tween);
    _tweenHandle = rt::tween::Juggler::main().add(_tween);
}

template <class T>
void CaptionService::placeObject(T& object, double width, double height, const Format& format) {
    object.setX(alignedX(format.hAlign, format.margin, width));
    object.setY(alignedY(format.vAlign, format.margin, height));
}

template <class T>
std::shared_ptr<rt::tween::Tween> CaptionService::entryTween(const std::shared_ptr<T>& object, double width,
                                                             double height, const Format& format) {
    auto tween = rt::tween::Tween::create(object, format.fadeTime, Easing::OutElastic);
    // The object is moved to its starting edge and animated back to these values. On a 600 px high
    // area a caption placed at y 250 starts a "slideup" at 600, and a 100 px high one starts a
    // "slidedown" at -100. Any tween name other than the four slides gives a fade from 0 to the
    // format's alpha.
    const double placedX = object->x(), placedY = object->y();
    if (format.tween == "slideup" || format.tween == "slidedown") {
        object->setY(format.tween == "slideup" ? GameScreen::scrHeight : -height);
        tween->animate(Property::Y, placedY);
    } else if (format.tween == "slideleft" || format.tween == "slideright") {
        object->setX(format.tween == "slideleft" ? GameScreen::scrWidth : -width);
        tween->animate(Property::X, placedX);
    } else {
        object->setAlpha(0);
        tween->setEasing(Easing::InQuad);
        tween->fadeTo(format.alpha);
    }
    // Only the shared caption's image clears the shared tween when it ends; a field from
    // createCaption must leave that state alone.
    if constexpr (std::is_same_v<T, rt::gpu::Image>) tween->onComplete([] { stopTween(); });
    return tween;
}

void CaptionService::place() {
    if (!_image) return;
    // The hub's present format is used, not the one the caption was shown with.
    const Format format = current();
    placeObject(*_image, _image->width(), _image->height(), format);
}

std::shared_ptr<rt::draw::TextField> CaptionService::createCaption(const std::string& str, const Format& format,
                                                                   std::function<void()> onComplete) {
    auto field = makeField(format);
    writeText(*field, str, format);
    applyGlow(*field, format);
    placeObject(*field, field->width(), field->height(), format);
    // Without a fade time the field is returned in its final state and onComplete is not called;
    // it belongs to the end of the entry tween.
    if (format.fadeTime <= 0) {
        field->setAlpha(format.alpha);
        return field;
    }
    auto tween = entryTween(field, field->width(), field->height(), format);
    if (onComplete) tween->onComplete(std::move(onComplete));
    // The tween holds the field weakly and ends once its caller lets the field go.
    std::erase_if(_fieldTweens, [](const rt::tween::Handle& handle) { return !handle.active(); });
    _fieldTweens.push_back(rt::tween::Juggler::main().add(tween));
    return field;
}

std::shared_ptr<rt::gpu::Image> CaptionService::createCaptionImage(const std::string& str, const Format& format,
                                                                   std::function<void()> onComplete) {
    auto field = createCaption(str, format, std::move(onComplete));
    auto image = std::make_shared<rt::gpu::Image>(fieldTexture(*field));
    image->setTouchable(false);
    return image;
}

void CaptionService::reset() {
    stopTween();
    _image.reset();
    _field.reset();
    _textures.clear();
    _fieldTweens.clear();
}
