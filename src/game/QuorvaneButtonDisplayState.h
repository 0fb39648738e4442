#pragma once
#include <string>

#include "rt/draw/BitmapData.h"
#include "rt/draw/Sprite.h"

// One painted state of the framework text button: an off-screen vector drawing that the button
// rasterises into a texture when the shared atlas has no picture for its style.
class QuorvaneButtonDisplayState : public rt::draw::Sprite {
public:
    static constexpr int QUOBTN_STYLE_GREY = 0;
    static constexpr int QUOBTN_STYLE_ROUND = 1;
    static constexpr int QUOBTN_STYLE_BGM = 2;
    static constexpr int QUOBTN_STYLE_MUTE = 3;
    static constexpr int QUOBTN_STYLE_QUORVANENET = 4;
    static constexpr int QUOBTN_STYLE_CLOSE = 5;
    static constexpr int QUOBTN_STYLE_PAUSE = 6;
    static constexpr int QUOBTN_STYLE_START = 7;
    static constexpr int QUOBTN_STYLE_OPTIONS = 8;
    static constexpr int QUOBTN_STYLE_REPLAY = 9;
    static constexpr int QUOBTN_STYLE_MENU = 10;
    static constexpr int QUOBTN_STYLE_RESUME = 11;
    static constexpr int QUOBTN_STYLE_BACK = 12;
    static constexpr int QUOBTN_STYLE_HELP = 13;
    static constexpr int QUOBTN_STYLE_SHOP = 14;
    static constexpr int QUOBTN_STYLE_HIGHSCORES = 15;
    static constexpr int QUOBTN_STYLE_CONTINUE = 16;
    static constexpr int QUOBTN_STYLE_ARROWL = 17;
    static constexpr int QUOBTN_STYLE_ARROWR = 18;
    static constexpr int QUOBTN_STYLE_NEWGAME = 19;
    static constexpr int QUOBTN_STYLE_QUITGAME = 20;
    static constexpr int QUOBTN_STYLE_MORE = 21;
    static constexpr int QUOBTN_STYLE_SPMORE = 22;

    static constexpr int QUOBTN_TYPE_NORMAL = 0;
    static constexpr int QUOBTN_TYPE_HOVER = 1;
    static constexpr int QUOBTN_TYPE_DOWN = 2;

    // The end caps of the round style's three-slice picture.
    static constexpr int ROUND_CAP = 18;

    // Never read by the widgets; the Spider game keeps its large-screen flag here.
    static inline bool bigSize = false;

    // The embedded art the painted looks place.
    struct Pictures {
        rt::draw::BitmapData muteImage, muteDownImage, bgmImage, bgmDownImage, buttonImage, closeImage,
            closeDownImage, pauseImage, pauseDownImage, quorvanenetImage, quorvanenetHoverImage;
    };
    static const Pictures& pictures();

    // Paints the state at once. The caption and its size are kept for the button, not drawn.
    // A style with only atlas pictures, or a round button too narrow for its caps, paints the
    // nearest look it can (the grey gradient, the caps alone) and traces why, so that the
    // drawing is never empty for a positive size.
    QuorvaneButtonDisplayState(int astyle, int atype, double wd, double ht, std::string tx = "", double ftsz = 12);
    ~QuorvaneButtonDisplayState() override;

    int style() const { return _style; }
    int type() const { return _type; }
    int paintWidth() const { return _width; }
    int paintHeight() const { return _height; }
    const std::string& caption() const { return _caption; }
    double fontSize() const { return _fontSize; }

private:
    bool pressed() const { return _type == QUOBTN_TYPE_DOWN; }
    void paintLook();
    void paintGradient();
    void paintRound();
    void paintCentred(const rt::draw::BitmapData& normal, const rt::draw::BitmapData& down);
    void paintPicture(const rt::draw::BitmapData& normal, const rt::draw::BitmapData& other, bool moves);
    void placeBitmap(const rt::draw::BitmapData& bitmap, double x, double y);
    void placeSlice(const rt::draw::BitmapData& source, int fromColumn, int columns, double x, double y, double width);

    int _style;
    int _type;
    int _width;
    int _height;
    double _fontSize;
    std::string _caption;   // kept, not drawn: the inner button draws the caption
};
