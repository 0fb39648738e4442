#pragma once
#include <memory>
#include "rt/app/Application.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Stage.h"

namespace rt::gpu {

namespace detail {
class Painter;
class StillLayer;
class TouchProcessor;
}

// The scene graph running in the application's window: the stage, the root object, the
// viewport the stage is drawn into (native pixels), and the frame, touch and resize handling.
// It hooks into the application when made and unhooks when destroyed; destroy it before the
// application, whose renderer owns the textures' SDL side.
class Scene {
public:
    // The stage and the viewport take the application's stage size.
    explicit Scene(rt::app::Application& app);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* current();                          // the scene that exists, or null

    const std::shared_ptr<Stage>& stage() const { return _stage; }
    const std::shared_ptr<DisplayObject>& root() const { return _root; }
    // Adds the root to the stage (it receives "added" and "addedToStage" now).
    void start(std::shared_ptr<DisplayObject> root);

    // Where the stage is drawn, in native pixels; the stage's size is set separately.
    const Rectangle& viewPort() const { return _viewPort; }
    void setViewPort(const Rectangle& rect);
    // When true (the default) a window resize sets the viewport and the stage to the new size
    // before "resize" goes to the stage.
    void setFollowsWindow(bool on) { _followsWindow = on; }
    Point nativeToStage(const Point& native) const;
    Point stageToNative(const Point& stagePoint) const;

    // One frame's work before drawing: tweens advance, then enter-frame goes to the stage.
    void advanceTime(double seconds);
    // Draws the frame; the application calls it only in frames whose picture changed. What
    // keeps still comes from a picture of it kept from earlier frames, drawn again where
    // something in it changed; only what moves is drawn anew. Nothing is drawn while the
    // context is lost.
    void render();
    // Draws the whole stage anew straight to the screen, keeping the still picture and the
    // frame's changes as they are: what every frame must look like.
    void renderWhole();
    void handleTouch(const rt::app::TouchPoint& point);
    void handleResize(int width, int height);

    void setContextLost(bool lost);
    bool contextLost() const { return _contextLost; }

    int drawCount() const;                             // draw calls of the last frame
    int64_t stillPixelsRedrawn() const;                // of the kept still picture, in the last frame
    detail::Painter& painter() { return *_painter; }

private:
    Matrix baseMatrix() const;

    rt::app::Application& _app;
    std::shared_ptr<Stage> _stage;
    std::shared_ptr<DisplayObject> _root;
    Rectangle _viewPort;
    std::unique_ptr<detail::Painter> _painter;   // SDL's side stays out of this header
    std::unique_ptr<detail::StillLayer> _still;
    int64_t _renderResets = 0;
    bool _followsWindow = true;
    bool _contextLost = false;
    std::unique_ptr<detail::TouchProcessor> _touches;
    rt::app::Subscription _enterFrame, _render, _touch, _resize;
};

}
