#pragma once
#include <cstdint>
#include <vector>
#include <SDL.h>
#include "rt/gpu/Matrix.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/detail/Painter.h"

namespace rt::gpu {
class Stage;
}

namespace rt::gpu::detail {

// What of the stage keeps still, drawn once into a texture of the screen's size: each frame
// copies it and draws over it only the objects from the first one that keeps changing on.
// The objects' change stamps say what changed since the last frame. A change to an object in
// the still part draws that part again: where the changed objects were and are when their
// places are known (quads and leaves), else all of it. An object that changed in two frames in
// a row is taken as moving, and the still part ends before it; once it stops it joins the still
// part again.
//
// Drawing again within an area must give the pixels a whole drawing gives. Plain colour and
// art copied 1:1 do, whatever the clip; stretched or turned art samples differently when cut,
// so the area grows to hold each such picture it touches whole.
class StillLayer : private Painter::Observer {
public:
    // Changes further apart than this are separate changes, not a movement.
    static constexpr int64_t MOVING_GAP_MS = 100;

    StillLayer() = default;
    ~StillLayer() override;
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Draws the frame whose changes carry the stamp `round` onto the screen; false when the
    // renderer cannot draw into a texture, and the caller draws the stage whole.
    bool render(Painter& painter, Stage& stage, const Matrix& base, uint64_t round, int64_t nowMs);
    // Forgets the texture's picture (lost render targets): the next frame draws it anew.
    void invalidate();
    // Pixels of the picture drawn again from the stage's colour up in the last frame.
    int64_t redrawnPixels() const { return _redrawnPixels; }

private:
    enum class Mode { Survey, Record };
    struct Key {
        Matrix base;
        uint32_t color;
        int width, height;
        double alpha;
        bool visible;
        bool operator==(const Key&) const = default;
    };

    void visited(int number, const DisplayObject& object, const Matrix& parentMatrix) override;
    bool ensureTexture(SDL_Renderer* renderer);
    void survey(Painter& painter, Stage& stage, const Matrix& base);
    // Brings the picture up to date: objects numbered below `still` keep still this frame.
    void updatePicture(Painter& painter, Stage& stage, const Matrix& base, int still);
    void redrawChangedArea(Painter& painter, Stage& stage, const Matrix& base);
    // Draws objects numbered from..to-1 into the texture, within area when given (first filling
    // it with the stage's colour) or over what it holds.
    void drawStill(Painter& painter, Stage& stage, const Matrix& base, int from, int to, const SDL_Rect* area);
    void drawStage(Painter& painter, Stage& stage, const Matrix& base, int from, int to, const SDL_Rect* area);
    // Where an object draws on the screen, and whether cutting it anywhere keeps its pixels.
    struct Drawn {
        Rectangle area;
        bool exact = true;
        bool leaf = true;      // false: its change may move what it holds (a container)
    };
    void noteChangedArea(int number, const Drawn& now);
    void addChangedArea(const Rectangle& area);
    // Grows the changed area until every inexact picture in the still part it touches lies in it.
    void holdInexactWhole();
    static Drawn drawnOf(const DisplayObject& object, const Matrix& parentMatrix);

    SDL_Texture* _texture = nullptr;
    SDL_Renderer* _renderer = nullptr;
    int _width = 0, _height = 0;
    bool _valid = false;
    Key _key{};
    int _split = 0;                      // objects numbered below it are in the texture
    std::vector<Drawn> _drawn;           // each object in the texture as it was drawn (screen pixels)
    int64_t _lastFrameMs = 0;
    int64_t _redrawnPixels = 0;

    // This frame's survey.
    Mode _mode = Mode::Survey;
    int _recordFrom = 0, _recordTo = 0;
    uint64_t _round = 0;
    bool _recent = false;                // the last frame was drawn moments ago
    int _firstChanged = Painter::ALL;
    int _firstMoving = Painter::ALL;
    bool _wholeChanged = false;          // a change in the texture whose places are not known
    Rectangle _changedArea;
    bool _hasChangedArea = false;
};

}
