/*
 * Keeps a window-sized picture of the objects that come before the first moving one in drawing
 * order, and draws the rest anew each frame. render first surveys the stage without putting
 * anything down, to learn from the painter's visits what changed, where, and what is in motion.
 * updatePicture then rebuilds, patches or extends the picture up to _split; it is copied to the
 * screen and the objects from _split on are drawn over it. The survey has to come first, because
 * it reads the old areas in _drawn that recording overwrites.
 */
#include "rt/gpu/detail/StillLayer.h"
#include <algorithm>
#include <cmath>
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/Stage.h"

namespace rt::gpu::detail {

StillLayer::~StillLayer() {
    if (_texture) SDL_DestroyTexture(_texture);
}

// The texture is kept; the next render draws the whole picture into it again.
void StillLayer::invalidate() { _valid = false; }

bool StillLayer::ensureTexture(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (_texture && renderer == _renderer && width == _width && height == _height) return true;
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    // A new texture's contents are undefined, so the picture has to be drawn whole.
    _valid = false;
    _renderer = renderer;
    _width = width;
    _height = height;
    SDL_RendererInfo info{};
    if (width <= 0 || height <= 0 || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return false;
    // The window's own format, so that blending into the texture rounds as blending on the screen does.
    Uint32 format = SDL_GetWindowPixelFormat(SDL_RenderGetWindow(renderer));
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    _texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_texture) _texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    return _texture != nullptr;
}

bool StillLayer::render(Painter& painter, Stage& stage, const Matrix& base, uint64_t round, int64_t nowMs) {
    SDL_Renderer* renderer = painter.renderer();
    // Nothing has been drawn when this returns false, so the frame is left to the caller.
    if (!ensureTexture(renderer)) return false;
    const Key key{base, stage.color(), stage.stageWidth(), stage.stageHeight(), stage.alpha(), stage.visible()};
    if (!(key == _key)) {
        _key = key;
        _valid = false;
    }
    _round = round;
    _recent = nowMs - _lastFrameMs <= MOVING_GAP_MS;
    _lastFrameMs = nowMs;
    survey(painter, stage, base);
    // With 10 objects and number 7 moving, 0 to 6 go into the picture; with none moving the limit
    // is 11 and all of them do.
    updatePicture(painter, stage, base, std::min(_firstMoving, painter.visited() + 1));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, _texture, nullptr, nullptr);
    drawStage(painter, stage, base, _split, Painter::ALL, nullptr);
    return true;
}

void StillLayer::updatePicture(Painter& painter, Stage& stage, const Matrix& base, int still) {
    _redrawnPixels = 0;
    const bool changedInside = _firstChanged < _split;
    // A moving object counts as changed too, so motion that starts inside the picture rebuilds it.
    // Say it holds 10 objects and number 4, a leaf, changes: the first frame patches its area, a
    // change in the next round as well rebuilds with 0 to 3, and once it rests 4 to 10 are added
    // on top.
    if (!_valid || (changedInside && (_firstMoving < _split || _wholeChanged))) {
        const SDL_Rect whole{0, 0, _width, _height};
        drawStill(painter, stage, base, 0, still, &whole);
        _split = still;
        _valid = true;
        return;
    }
    if (changedInside && _hasChangedArea) redrawChangedArea(painter, stage, base);
    // What stopped moving joins the picture, drawn over it as it would be over the screen.
    if (still > _split) {
        drawStill(painter, stage, base, _split, still, nullptr);
        _split = still;
    }
}

void StillLayer::redrawChangedArea(Painter& painter, Stage& stage, const Matrix& base) {
    holdInexactWhole();
    const SDL_Rect screen{0, 0, _width, _height};
    const SDL_Rect changed{int(_changedArea.x), int(_changedArea.y), int(_changedArea.width), int(_changedArea.height)};
    SDL_Rect area;
    if (SDL_IntersectRect(&changed, &screen, &area)) drawStill(painter, stage, base, 0, _split, &area);
}

void StillLayer::survey(Painter& painter, Stage& stage, const Matrix& base) {
    _mode = Mode::Survey;
    _firstChanged = _firstMoving = Painter::ALL;
    _wholeChanged = _hasChangedArea = false;
    painter.setObserver(this);
    // An empty range: the children are visited, but nothing is put down.
    drawStage(painter, stage, base, Painter::ALL, Painter::ALL, nullptr);
    painter.setObserver(nullptr);
    // The stage is drawn but never visited: a change to its own list of children (one taken off
    // or put elsewhere) is known only by its stamp, and may touch anything in the picture.
    if (stage.changedIn() == _round) {
        _firstChanged = 0;
        _wholeChanged = true;
    }
}

void StillLayer::drawStill(Painter& painter, Stage& stage, const Matrix& base, int from, int to, const SDL_Rect* area) {
    SDL_Renderer* renderer = painter.renderer();
    SDL_SetRenderTarget(renderer, _texture);
    // With an area, the old pixels are first replaced by the stage's colour; without one, the
    // objects are added over the picture as it stands.
    if (area) {
        _redrawnPixels += int64_t(area->w) * area->h;
        const uint32_t color = stage.color();
        SDL_RenderSetClipRect(renderer, area);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0xFF);
        SDL_RenderFillRect(renderer, area);
    }
    _mode = Mode::Record;
    _recordFrom = from;
    _recordTo = to;
    painter.setObserver(this);
    drawStage(painter, stage, base, from, to, area);
    painter.setObserver(nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
}

void StillLayer::drawStage(Painter& painter, Stage& stage, const Matrix& base, int from, int to, const SDL_Rect* area) {
    painter.beginFrame(base, from, to, area);
    // Set after beginFrame, which resets the states.
    painter.state().alpha = stage.alpha();
    if (stage.visible()) stage.render(painter);
    painter.endFrame();
}

void StillLayer::visited(int number, const DisplayObject& object, const Matrix& parentMatrix) {
    if (_mode == Mode::Record) {
        // Objects outside the range are not drawn, so their last record still describes the
        // picture.
        if (number < _recordFrom || number >= _recordTo) return;
        if (_drawn.size() <= size_t(number)) _drawn.resize(size_t(number) + 1);
        _drawn[size_t(number)] = drawnOf(object, parentMatrix);
        return;
    }
    if (object.changedIn() != _round) return;
    _firstChanged = std::min(_firstChanged, number);
    const uint64_t before = object.changedBefore();
    // Moving means changed in this round and the one before, such as 8 and 7, with the frames
    // close enough in time; a single change does not count.
    if (_recent && before != 0 && before + 1 == _round) _firstMoving = std::min(_firstMoving, number);
    if (number < _split) noteChangedArea(number, drawnOf(object, parentMatrix));
}

void StillLayer::noteChangedArea(int number, const Drawn& now) {
    if (!now.leaf) {
        _wholeChanged = true;
        return;
    }
    // Both the new place and the old one need redrawing: a leaf that went from 10..20 to 15..25
    // gives 10..25.
    addChangedArea(now.area);
    if (size_t(number) < _drawn.size()) addChangedArea(_drawn[size_t(number)].area);
}

void StillLayer::addChangedArea(const Rectangle& area) {
    if (area.isEmpty()) return;
    _changedArea = _hasChangedArea ? _changedArea.unite(area) : area;
    _hasChangedArea = true;
}

void StillLayer::holdInexactWhole() {
    const size_t end = std::min(_drawn.size(), size_t(std::max(_split, 0)));
    // Grows the area until its edge cuts through no inexact object. One pass may not do: with the
    // area at 0..10, object 1 at 18..30 and object 2 at 5..20, the first pass takes in only 2 and
    // the second reaches 1. The loop ends because the area can't outgrow the union of all the
    // objects.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 1; i < end; ++i) {
            const Drawn& drawn = _drawn[i];
            if (drawn.exact || drawn.area.isEmpty() || _changedArea.intersection(drawn.area).isEmpty()) continue;
            const Rectangle united = _changedArea.unite(drawn.area);
            if (united == _changedArea) continue;
            _changedArea = united;
            grew = true;
        }
    }
}

namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-3; }

// The whole pixels a box touches.
Rectangle pixelsOf(const Rectangle& box) {
    const double left = std::floor(box.x), top = std::floor(box.y);
    return {left, top, std::ceil(box.right()) - left, std::ceil(box.bottom()) - top};
}

// A picture copied pixel for pixel: upright, on whole pixels, at its texture's size.
bool copiedOneToOne(const Rectangle& box, const Matrix& m, const Texture& texture) {
    return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0 && near(box.x, std::round(box.x)) && near(box.y, std::round(box.y)) &&
           near(box.width, texture.width()) && near(box.height, texture.height());
}

}

StillLayer::Drawn StillLayer::drawnOf(const DisplayObject& object, const Matrix& parentMatrix) {
    if (!object.hasVisibleArea()) return {};
    const Matrix m = object.transformationMatrix().then(parentMatrix);
    if (const auto* quad = dynamic_cast<const Quad*>(&object)) {
        Rectangle box = m.transformBounds(quad->bounds(quad));
        const auto* image = dynamic_cast<const Image*>(quad);
        // Snaps the box as addQuad does, before copiedOneToOne tests it.
        if (image) Painter::snapToTexture(m, box, *image->texture());
        const bool exact = !object.filter() && (!image || copiedOneToOne(box, m, *image->texture()));
        return {pixelsOf(box), exact, true};
    }
    // Containers draw nothing of their own but a button's look, which lies within its bounds.
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        // A change to a container can shift what is inside it, so it is no leaf and
        // noteChangedArea asks for a full redraw.
        if (!dynamic_cast<const Button*>(container)) return {{}, true, false};
        return {pixelsOf(m.transformBounds(container->bounds(container))), false, false};
    }
    // Other kinds of object are taken by their bounds and held as inexact.
    return {pixelsOf(m.transformBounds(object.bounds(&object))), false, true};
}

}
