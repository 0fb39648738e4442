#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/FrameBox.h"
#include "rt/draw/BitmapData.h"

class CommandList;
class GameSound;
class MapCharSprite;
namespace rt::draw {
class TextField;
}

// The framework's count-down board: a framed bar whose left panel shows the time left as MM:SS
// in glyph digits and whose right panel shows an HTML caption. It counts down by its owner's
// frame time; under ten seconds the digits turn red and a tick sounds at each change.
class ItemBoard : public FrameBox {
public:
    static constexpr double ITEMBOARD_WIDTH = 600;
    static constexpr double ITEMBOARD_HEIGHT = 124;
    static constexpr double ITEMBOARD_SINGLE_IMAGE_HEIGHT = 72;
    static constexpr double ITEMBOARD_SINGLE_STRING_HEIGHT = 62;
    // Index 0: the single-line layout, 1: the two-line layout.
    static constexpr std::array<int, 2> PANEL_WIDTH{90, 100};
    static constexpr int TIMELABEL_X = 12;
    static constexpr int TIMELABEL_Y = 14;
    static constexpr std::array<int, 2> TIMEFACE_X{16, 16};
    static constexpr std::array<int, 2> TIMEFACE_Y{20, 34};
    static constexpr std::array<int, 2> TIMENUM_WIDTH{14, 16};
    static constexpr std::array<int, 2> TIMENUM_HEIGHT{20, 22};
    static inline const std::string ITEMBOARD_POSX_LEFT = "left";
    static inline const std::string ITEMBOARD_POSX_CENTER = "center";
    static inline const std::string ITEMBOARD_POSX_RIGHT = "right";
    static inline const std::string ITEMBOARD_POSY_TOP = "top";
    static inline const std::string ITEMBOARD_POSY_BOTTOM = "bottom";
    static inline const std::string TIME_MAP = "0123456789:";
    static constexpr int RED_BELOW_MS = 10000;
    // Two minute cells: longer times show as the most they can hold.
    static constexpr int MAX_SHOWN_MS = (99 * 60 + 59) * 1000 + 999;

    // Takes the tick sound from the sound registry; throws its "cannot load" error without it.
    explicit ItemBoard(CommandList* owner);
    ~ItemBoard() override;
    // Slides and grows the board to where its position fields put it on the screen as it is now.
    void slideToPlace();

    bool multiline() const { return _multiline == 1; }
    void setMultiline(bool value) { _multiline = value ? 1 : 0; }   // set before the size: no repaint

    int leftTime() const { return _leftTime; }
    void setLeftTime(int value);   // negative: 0; redraws the digits once they exist
    std::string caption() const;
    void setCaption(const std::string& html);   // "": no caption

    void update();   // once per frame, by the owner
    void resize(double cx, double cy) override;
    void finalize() override;

    // What the board shows, for its user and tests: the five cells, whether they are red, and
    // the label and caption pictures.
    std::string shownTime() const;
    bool red() const { return _red; }
    const std::shared_ptr<rt::gpu::Image>& labelImage() const { return _label; }
    const std::shared_ptr<rt::gpu::Image>& captionImage() const { return _captionImage; }
    const std::array<std::shared_ptr<MapCharSprite>, 5>& digits() const { return _digits; }

    bool timeOver = false;
    bool stoppedTime = true;
    std::string positionX = ITEMBOARD_POSX_CENTER;
    std::string positionY = ITEMBOARD_POSY_BOTTOM;

protected:
    void onTweenComplete() override;

private:
    struct Pictures {
        rt::draw::BitmapData timeImage, timeNumImage, timeNumSmallImage, timeNumRedImage, timeNumSmallRedImage;
    };
    static const Pictures& createBitmaps();
    const rt::draw::BitmapData& strip(bool red) const;
    void makeDigits();
    void turnRed();
    void releaseCaptionImage();

    int _leftTime = 0;
    CommandList* owner;
    int _multiline = 1;
    bool _red = false;
    std::shared_ptr<GameSound> _tick;
    std::unique_ptr<rt::draw::TextField> _captionField;
    std::shared_ptr<rt::gpu::Image> _label;
    std::shared_ptr<rt::gpu::Image> _captionImage;
    std::array<std::shared_ptr<MapCharSprite>, 5> _digits;
};
