#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/solitaire/spider/SpiderScore.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class Image;
class TextureAtlas;
}
namespace rt::tween {
class Tween;
}
class MapCharSprite;

// The end-of-game score board: a dark rounded box listing captions on the left and numbers on
// the right in bitmap-font glyphs. Preparing it fades the box in and flies every glyph up from a
// screen height below into its place, one after another; once all of that has ended, `finished`
// is raised and onFinished is called. The board has no per-frame code of its own.
class GpuSolitaireScore : public rt::gpu::Sprite {
public:
    using Row = SpiderScore::Row;   // a row named "" is blank: it takes its height and draws nothing

    static constexpr double FADE_TIME = 0.5;
    static constexpr double FLY_TIME = 1;
    static constexpr double FIRST_DELAY = 0.1;
    static constexpr double GLYPH_DELAY = 0.05;

    GpuSolitaireScore() = default;
    ~GpuSolitaireScore() override;

    // Builds and starts the board; only the first call does anything.
    void prepare(const std::vector<Row>& rows);
    // Listens for the tween's end, keeps it among the running ones and starts it, as told.
    void addTween(const std::shared_ptr<rt::tween::Tween>& tween, bool play = true, bool addToList = true);
    // Frees the background and the glyphs, stops every tween and leaves the parent.
    void dispose() override;

    const std::vector<std::shared_ptr<MapCharSprite>>& glyphs() const { return _glyphs; }

    // Set before prepare.
    std::shared_ptr<rt::gpu::TextureAtlas> textureAtlas;
    std::string texturePrefix;
    std::string mapChar;
    rt::gpu::Point charSize;
    rt::gpu::Point screenSize;
    double padding = 0;
    double scorePadding = 0;
    double linePadding = 0;
    std::function<void()> onFinished;

    // Results.
    rt::gpu::Point boxSize;
    bool finished = false;

private:
    struct Running {
        std::shared_ptr<rt::tween::Tween> tween;
        rt::tween::Handle handle;
    };

    void addGlyphs(const std::vector<std::string>& chars, double rowY, double startX, double step, double delay);
    void addBackground();
    void onTweenComplete(const rt::tween::Tween* tween);

    std::shared_ptr<rt::gpu::Image> _background;
    std::vector<std::shared_ptr<MapCharSprite>> _glyphs;
    std::vector<Running> _running;
};
