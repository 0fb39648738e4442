#pragma once
#include <climits>
#include <cstdint>
#include <span>
#include <vector>
#include <SDL.h>
#include "rt/gpu/BlendMode.h"
#include "rt/gpu/Matrix.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/Vertex.h"

namespace rt::gpu {
class DisplayObject;
class Texture;
}

namespace rt::gpu::detail {

// Draws the scene graph through the SDL renderer. Consecutive triangles that share a texture,
// a blend mode and a clip rectangle go to the renderer in one SDL_RenderGeometry call.
// Its buffers are kept between frames, so drawing a frame allocates nothing once warmed up.
class Painter {
public:
    // What applies to everything drawn: pushed and popped around each display object.
    struct State {
        Matrix matrix;                      // current object's space to the screen
        double alpha = 1;                   // product of alphas down the tree
        float tint[3] = {1, 1, 1};          // red, green, blue multipliers (filters)
        BlendMode blendMode = BlendMode::Normal;
    };

    // Told of each object a container draws, with its number and the parent's space to the screen.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void visited(int number, const DisplayObject& object, const Matrix& parentMatrix) = 0;
    };
    static constexpr int ALL = INT_MAX;

    static SDL_BlendMode sdlBlendMode(BlendMode mode);
    // An upright picture whose screen box `box` (through `m`) comes within a pixel of its
    // texture's size is copied 1:1 instead: the box moves onto whole pixels and takes the
    // texture's size, and true is returned. Renderers copy such pictures instead of stretching.
    static bool snapToTexture(const Matrix& m, Rectangle& box, const Texture& texture);

    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return _renderer; }

    // Starts a pass whose root space maps to the screen through `base`.
    // Objects are numbered from 1 in drawing order as containers visit them (what the root draws
    // of itself counts as 0); only those numbered from `from` up to before `to` put anything
    // down, the others are walked for their clips and numbers alone. `area`, when given, clips
    // the whole frame (screen pixels).
    void beginFrame(const Matrix& base, int from = 0, int to = ALL, const SDL_Rect* area = nullptr);
    void setObserver(Observer* observer) { _observer = observer; }
    // Numbers a child about to be drawn (or skipped as hidden) and tells the observer.
    void visit(const DisplayObject& child);
    int visited() const { return _number; }   // the highest number given this frame
    void endFrame();                       // flushes what is pending
    // SDL_RenderGeometry calls since the count was reset (a frame may take several passes).
    int drawCount() const { return _drawCount; }
    void resetDrawCount() { _drawCount = 0; }

    State& state() { return _states.back(); }
    void pushState();                      // copies the current state
    void popState();
    // Applies a child's transform, alpha and blend mode to the current state.
    void prepareFor(const DisplayObject& object);

    // Clips everything until the matching pop to a rectangle in the current space; the screen's
    // axis-aligned box of it, intersected with any enclosing clip.
    void pushClipRect(const Rectangle& local);
    void popClipRect();
    // True when the current clip leaves nothing to draw.
    bool clippedAway() const;

    // Vertices in the current space; texture null draws plain colour. The state's alpha, tint
    // and blend mode apply. A quad's corners are top-left, top-right, bottom-left, bottom-right.
    void addQuad(const Texture* texture, const Vertex (&corners)[4]);
    void addTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    void flush();

private:
    void prepareBatch(SDL_Texture* texture, SDL_BlendMode blend);
    SDL_Vertex toScreen(const Vertex& v, const Rectangle& uv) const;
    // The SDL texture (null for plain colour) and the texture's area in it, 0..1; false when the
    // texture cannot be drawn (no SDL texture).
    bool resolve(const Texture* texture, SDL_Texture*& sdl, Rectangle& uv);
    bool drawing() const { return _current >= _from && _current < _to; }

    SDL_Renderer* _renderer;
    std::vector<State> _states;
    std::vector<SDL_Rect> _clips;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_BLEND;
    bool _batchOpaque = true;
    int _drawCount = 0;
    int _number = 0;           // the last number given
    int _current = 0;          // the number of the object drawing now
    int _from = 0, _to = ALL;
    Observer* _observer = nullptr;
};

}
