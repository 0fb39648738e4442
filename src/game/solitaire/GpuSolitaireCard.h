#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/app/Application.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

class Command;
namespace rt::gpu {
class Texture;
class TextureAtlas;
}

// One playing card on the scene graph, drawn from the shared atlas around its centre, so a card's
// x and y are where its middle stands. It carries the looks play needs: face or back, a crawling
// selection border, a blinking hint veil, a grey veil and a brightness boost. Emptied, the same
// class is the invisible drop marker that only shows its border.
class GpuSolitaireCard : public rt::gpu::Sprite {
public:
    static constexpr int CARD_SUIT_MAX = 3;
    static constexpr int SELECT_FRAMES = 4;
    static constexpr int SELECT_INTERVAL = 100;   // ms between border frames
    static constexpr uint32_t GRAY_COLOR = 0x808080;
    static constexpr double GRAY_ALPHA = 0.3;

    static inline int blinkLoop = 3;
    static inline double blinkTime = 0.5;
    static inline double blinkAlpha = 0.5;

    // Made with std::make_shared: the selection timer and the blink reach the card weakly.
    explicit GpuSolitaireCard(Command* owner);
    ~GpuSolitaireCard() override;

    // The four frames of the crawling border for cards of that size, shared by every card.
    static void prepareSelectTextures(rt::gpu::Point cardSize);
    static void releaseSelectTextures();
    static const std::vector<std::shared_ptr<rt::gpu::Texture>>& selectTextures() { return _imageSelectTextures; }
    static const std::vector<rt::draw::BitmapData>& selectBitmaps() { return _imageSelectBitmaps; }

    // (Re)builds the face, back and overlays; the face-down state, the brightness and the
    // selection carry over, the veils go.
    void loadFromTexture(const std::shared_ptr<rt::gpu::TextureAtlas>& atlas, int mark, int number,
                         std::shared_ptr<rt::gpu::Texture> back, std::shared_ptr<rt::gpu::Texture> selection,
                         int style = 0);
    // Scales the card and shows its face with its corners, and its back, each pressed into one
    // picture of the size they are drawn at, so drawing the card copies pixels instead of
    // stretching and turning its parts. The pictures are shared by every card of that face and
    // size; the parts stay as the recipe, off the display list.
    void setCardScale(double scale);
    // The drop marker: an invisible body of the card size with the border over it.
    void prepareNullCard(rt::gpu::Point cardSize, std::shared_ptr<rt::gpu::Texture> selection = nullptr);

    bool backside() const { return _backside; }
    void setBackside(bool value);
    const std::shared_ptr<rt::gpu::Texture>& textureBack() const { return _textureBack; }
    void setTextureBack(std::shared_ptr<rt::gpu::Texture> value);
    bool selected() const;
    void setSelected(bool value);
    bool blink() const { return static_cast<bool>(_blinkQuad); }
    void setBlink(bool value);
    bool gray() const { return static_cast<bool>(_grayQuad); }
    void setGray(bool value);
    double bright() const { return _bright; }
    void setBright(double value);

    // The card's box in its parent's coordinates, scale included.
    rt::gpu::Rectangle displayRect() const;

    int mark() const { return _mark; }
    int number() const { return _number; }
    int displayNumber() const { return _number + 1; }
    Command* owner() const { return _owner; }
    int selectTextureIndex() const { return _selectTextureIndex; }

    // The parts, for the owner's touch handling and for checks of the looks.
    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }
    const std::shared_ptr<rt::gpu::Image>& imageSelect() const { return _imageSelect; }
    std::vector<std::shared_ptr<rt::gpu::Image>> overlays() const;
    const std::shared_ptr<rt::gpu::Quad>& blinkQuad() const { return _blinkQuad; }
    const std::shared_ptr<rt::gpu::Quad>& grayQuad() const { return _grayQuad; }

    void finalize();

    int id = 0;
    uint32_t blinkColor = 0x0000FF;

private:
    std::shared_ptr<rt::gpu::Image> addImage(const std::shared_ptr<rt::gpu::Texture>& texture, double x, double y,
                                             bool turned = false);
    void addStyle1Overlays(rt::gpu::TextureAtlas& atlas, double left, double top, double w, double h);
    void addStyle0Overlays(rt::gpu::TextureAtlas& atlas, double left, double top, double w, double h);
    void addSelectImage(const std::shared_ptr<rt::gpu::Texture>& selection, double left, double top);
    std::shared_ptr<rt::gpu::Quad> addVeil(uint32_t color, double alpha);
    void showSide();
    void press();
    std::shared_ptr<rt::gpu::Texture> pressedBack();
    // The picture of `source` with the parts drawn over it, pressed to the drawn size; made
    // once per face (mark, number and style; -1 for a back) and size.
    std::shared_ptr<rt::gpu::Texture> pressedPicture(const std::shared_ptr<rt::gpu::Texture>& source, int face,
                                                     const std::vector<std::shared_ptr<rt::gpu::Image>>& parts);
    void nextSelectFrame();
    void removeParts();
    void removeVeil(std::shared_ptr<rt::gpu::Quad>& veil);

    static inline std::vector<rt::draw::BitmapData> _imageSelectBitmaps;
    static inline std::vector<std::shared_ptr<rt::gpu::Texture>> _imageSelectTextures;

    Command* _owner;                                 // the game outlives its cards
    int _mark = 0;
    int _number = 0;
    int _style = 0;
    double _pressScale = 0;                          // 0: the parts are drawn as they are
    std::shared_ptr<rt::gpu::Texture> _pressedFace;
    std::shared_ptr<rt::gpu::Texture> _pressedBack;
    bool _backside = false;
    std::shared_ptr<rt::gpu::Texture> _texture;
    std::shared_ptr<rt::gpu::Texture> _textureBack;
    std::shared_ptr<rt::gpu::Image> _image;
    std::shared_ptr<rt::gpu::Image> _imageSuite, _imageSuite2;
    std::shared_ptr<rt::gpu::Image> _imageSNumber, _imageLNumber;
    std::shared_ptr<rt::gpu::Image> _imageSelect;
    rt::app::Subscription _selectTimer;
    int _selectTextureIndex = 0;
    std::shared_ptr<rt::gpu::Quad> _blinkQuad;
    rt::tween::Handle _tweenBlink;
    std::shared_ptr<rt::gpu::Quad> _grayQuad;
    double _bright = 0;
    std::shared_ptr<rt::gpu::Quad> _quad;
};
