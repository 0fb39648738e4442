/*
 * Joins a stage to the running application: the constructor subscribes to the frame, draw, touch
 * and resize callbacks, and these drive the rest. A frame callback advances the tweens and then
 * the stage; a change in the tree raises the stage's redraw flag, which asks the application for a
 * draw; the draw goes through the still layer, with a full redraw as the fallback. Drawing and
 * touch input share one stage-to-viewport matrix, so what is seen and what is hit agree.
 */
#include "rt/gpu/Scene.h"
#include "rt/app/Clock.h"
#include "rt/app/detail/Native.h"
#include "rt/gpu/ResizeEvent.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/detail/DeviceTextures.h"
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/detail/StillLayer.h"
#include "rt/gpu/detail/TouchProcessor.h"
#if __has_include("rt/tween/Juggler.h")
#include "rt/tween/Juggler.h"
#define RT_GPU_HAS_JUGGLER 1
#endif

namespace rt::gpu {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene(rt::app::Application& app)
    : _app(app),
      _stage(std::make_shared<Stage>(app.stageWidth(), app.stageHeight())),
      _viewPort{0, 0, double(app.stageWidth()), double(app.stageHeight())},
      _painter(std::make_unique<detail::Painter>(rt::app::detail::Native::renderer(app))),
      _still(std::make_unique<detail::StillLayer>()),
      _renderResets(app.renderResets()),
      _touches(std::make_unique<detail::TouchProcessor>(_stage)) {
    _enterFrame = app.onEnterFrame([this](int elapsedMs) { advanceTime(elapsedMs / 1000.0); });
    // The application draws a frame only when asked: the stage asks whenever its picture changes.
    _stage->onRequiresRedraw([&app] { app.requestRender(); });
    // The stage starts with its redraw flag already up, and a raised flag does not call back, so
    // the first draw has to be asked for here.
    app.requestRender();
    _render = app.onRender([this] { render(); });
    _touch = app.onTouch([this](const rt::app::TouchPoint& point) { handleTouch(point); });
    _resize = app.onResize([this](int width, int height) { handleResize(width, height); });
    currentScene = this;
}

// The renderer's textures go with the application; the textures' bitmaps stay to make them again.
Scene::~Scene() {
    _stage->onRequiresRedraw(nullptr);   // someone may keep the stage past the application
    detail::DeviceTextures::releaseAll();
    // Cleared only if it still points here, so that destroying an older scene does not hide a
    // newer one.
    if (currentScene == this) currentScene = nullptr;
}

Scene* Scene::current() { return currentScene; }

int Scene::drawCount() const { return _painter->drawCount(); }

int64_t Scene::stillPixelsRedrawn() const { return _still->redrawnPixels(); }

void Scene::start(std::shared_ptr<DisplayObject> root) {
    // Kept before the child is added, so handlers of the events sent by that call already find it
    // through root().
    _root = root;
    _stage->addChild(std::move(root));
}

void Scene::setViewPort(const Rectangle& rect) {
    if (rect == _viewPort) return;
    _viewPort = rect;
    _app.requestRender();
}

Matrix Scene::baseMatrix() const {
    // A viewport 1600 wide over a stage 800 wide gives a scale of 2; with the viewport at x 100,
    // native x 1000 is then stage x (1000 - 100) / 2 = 450. A stage side of zero falls back to
    // scale 1 rather than dividing by zero.
    double sx = _stage->stageWidth() > 0 ? _viewPort.width / _stage->stageWidth() : 1;
    double sy = _stage->stageHeight() > 0 ? _viewPort.height / _stage->stageHeight() : 1;
    return {sx, 0, 0, sy, _viewPort.x, _viewPort.y};
}

Point Scene::nativeToStage(const Point& native) const { return baseMatrix().inverted().transform(native); }

Point Scene::stageToNative(const Point& stagePoint) const { return baseMatrix().transform(stagePoint); }

void Scene::advanceTime(double seconds) {
#ifdef RT_GPU_HAS_JUGGLER
    // Tweens go before the stage, so enter-frame listeners see this frame's tweened values.
    rt::tween::Juggler::main().advance(seconds);
    // Tweens run on frames: the loop must not sleep through them.
    if (!rt::tween::Juggler::paused() && !rt::tween::Juggler::main().empty()) _app.requestFrame();
#endif
    _stage->advanceTime(seconds);
}

void Scene::render() {
    // Lowered first: a change made while drawing shows in the frame after.
    _stage->clearRequiresRedraw();
    _painter->resetDrawCount();
    const uint64_t round = DisplayObject::closeRedrawRound();
    SDL_Renderer* renderer = rt::app::detail::Native::renderer(_app);
    // The still picture is given up before the early return below, so a reset noticed while
    // nothing can be drawn is not forgotten once its count has been taken over.
    if (_renderResets != _app.renderResets() || _contextLost || !renderer) {
        _renderResets = _app.renderResets();
        _still->invalidate();
    }
    if (_contextLost || !renderer) return;
    // The still layer returns false when it has not produced the frame, and then the whole stage
    // is drawn.
    if (!_still->render(*_painter, *_stage, baseMatrix(), round, _app.clock().nowMs())) renderWhole();
}

void Scene::renderWhole() {
    SDL_Renderer* renderer = rt::app::detail::Native::renderer(_app);
    if (_contextLost || !renderer) return;
    uint32_t color = _stage->color();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, 0xFF);
    SDL_RenderClear(renderer);
    // Counted from zero again, so calls made before falling back to this full redraw are not added
    // in.
    _painter->resetDrawCount();
    _painter->beginFrame(baseMatrix());
    // The stage is drawn directly rather than by a parent, so its own alpha is put into the
    // painter's state here, after beginFrame().
    _painter->state().alpha = _stage->alpha();
    if (_stage->visible()) _stage->render(*_painter);
    _painter->endFrame();
}

void Scene::handleTouch(const rt::app::TouchPoint& point) {
    _touches->process(point.id, point.phase, nativeToStage({point.x, point.y}));
}

void Scene::handleResize(int width, int height) {
    if (_followsWindow) {
        setViewPort({0, 0, double(width), double(height)});
        _stage->setStageSize(width, height);
    }
    // Sent in either mode, and after the sizes above are set, so listeners can lay out against the
    // new stage.
    ResizeEvent event(width, height);
    _stage->dispatchEvent(event);
}

void Scene::setContextLost(bool lost) {
    // Only the step from lost to regained drops the device textures; repeating the same value
    // changes nothing.
    if (_contextLost && !lost) {
        detail::DeviceTextures::releaseAll();
        _app.requestRender();   // the whole picture is made again from the bitmaps
    }
    _contextLost = lost;
}

}
