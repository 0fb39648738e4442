/*
 * Collects triangles in screen coordinates and hands them to SDL in batches. A pass runs from
 * beginFrame to endFrame; in between, the caller nests states and clips, numbers children through
 * visit, and adds quads or triangles, which are transformed and coloured at once from the state on
 * top of the stack. Texture, blend mode and clip apply to a whole SDL call, so a change of one of
 * them flushes what is pending first. endFrame sends the last batch.
 */
#include "rt/gpu/detail/Painter.h"
#include "rt/gpu/detail/DeviceTextures.h"
#include <algorithm>
#include <cmath>
#include "rt/gpu/DisplayObject.h"
#include "rt/gpu/Texture.h"

namespace rt::gpu::detail {

SDL_BlendMode Painter::sdlBlendMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case BlendMode::Modulate: return SDL_BLENDMODE_MOD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    // Normal and Auto end up here and blend by alpha.
    default: return SDL_BLENDMODE_BLEND;
    }
}

Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer) {
    _states.reserve(32);
    _vertices.reserve(4096);
    _indices.reserve(6144);
    _states.emplace_back();
}

void Painter::beginFrame(const Matrix& base, int from, int to, const SDL_Rect* area) {
    _states.clear();
    _states.push_back(State{base});
    _clips.clear();
    _vertices.clear();
    _indices.clear();
    _batchTexture = nullptr;
    _number = _current = 0;
    _from = from;
    _to = to;
    if (area) _clips.push_back(*area);
    SDL_RenderSetClipRect(_renderer, area);
}

void Painter::visit(const DisplayObject& child) {
    _current = ++_number;
    if (_observer) _observer->visited(_number, child, state().matrix);
}

void Painter::endFrame() {
    flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void Painter::pushState() { _states.push_back(_states.back()); }

void Painter::popState() {
    // The bottom state stays, because state() needs an element to refer to.
    if (_states.size() > 1) _states.pop_back();
}

void Painter::prepareFor(const DisplayObject& object) {
    // Works on the top state in place, so a pushState has to come first or the changes would reach
    // the siblings too.
    State& s = state();
    s.matrix = object.transformationMatrix().then(s.matrix);
    s.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) s.blendMode = object.blendMode();
}

void Painter::pushClipRect(const Rectangle& local) {
    Rectangle screen = state().matrix.transformBounds(local);
    // Rounded outward so that partly covered pixels stay in: a box from 10.4 to 20.2 gives left 10
    // and width 21 - 10 = 11.
    int left = static_cast<int>(std::floor(screen.x)), top = static_cast<int>(std::floor(screen.y));
    SDL_Rect rect{left, top, static_cast<int>(std::ceil(screen.right())) - left, static_cast<int>(std::ceil(screen.bottom())) - top};
    if (!_clips.empty() && !SDL_IntersectRect(&rect, &_clips.back(), &rect)) rect = {0, 0, 0, 0};
    // Pending triangles belong to the old clip, which the batch does not record, so they go out
    // before it changes.
    flush();
    _clips.push_back(rect);
    // An empty clip is not passed on to SDL; addTriangles drops everything while it lasts.
    if (!clippedAway()) SDL_RenderSetClipRect(_renderer, &rect);
}

void Painter::popClipRect() {
    if (_clips.empty()) return;
    flush();
    _clips.pop_back();
    SDL_RenderSetClipRect(_renderer, _clips.empty() ? nullptr : &_clips.back());
}

bool Painter::clippedAway() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

void Painter::addQuad(const Texture* texture, const Vertex (&corners)[4]) {
    // The software renderer turns a textured pair of triangles that share the top-left corner
    // into a rectangle copy, many times faster than rasterising; for plain colour the same
    // conversion is slower than filling the two triangles, which share the right diagonal instead.
    static constexpr int TEXTURED_INDICES[6] = {0, 1, 3, 0, 3, 2};
    static constexpr int PLAIN_INDICES[6] = {0, 1, 2, 1, 3, 2};
    if (!texture) {
        addTriangles(nullptr, corners, PLAIN_INDICES);
        return;
    }
    // Snapping resizes the box to the full texture, so it suits only a quad that shows all of it.
    const bool wholeTexture = corners[0].u == 0 && corners[0].v == 0 && corners[3].u == 1 && corners[3].v == 1;
    const Matrix& m = state().matrix;
    Rectangle box = m.transformBounds({corners[0].x, corners[0].y, double(corners[3].x) - corners[0].x,
                                       double(corners[3].y) - corners[0].y});
    if (!wholeTexture || !snapToTexture(m, box, *texture)) {
        addTriangles(texture, corners, TEXTURED_INDICES);
        return;
    }
    // Given in screen pixels: drawn through the identity.
    Vertex snapped[4];
    std::copy(std::begin(corners), std::end(corners), snapped);
    for (int i = 0; i < 4; ++i) {
        snapped[i].x = float(i % 2 ? box.right() : box.x);
        snapped[i].y = float(i < 2 ? box.y : box.bottom());
    }
    // A copy is needed: m refers to the very matrix that the next line overwrites.
    const Matrix saved = m;
    state().matrix = Matrix{};
    addTriangles(texture, snapped, TEXTURED_INDICES);
    state().matrix = saved;
}

bool Painter::snapToTexture(const Matrix& m, Rectangle& box, const Texture& texture) {
    // Turned, skewed, mirrored or collapsed pictures are left to the ordinary path.
    if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
    if (std::abs(box.width - texture.width()) >= 1 || std::abs(box.height - texture.height()) >= 1) return false;
    // Whole pixels as the software renderer truncates a copy's place; a hair's float error stays in.
    constexpr double HAIR = 1e-3;
    // With a texture 100 wide, a box at x 10.6 and 99.5 wide becomes x 10 and 100 wide.
    box = {std::floor(box.x + HAIR), std::floor(box.y + HAIR), texture.width(), texture.height()};
    return true;
}

void Painter::addTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (!drawing() || clippedAway()) return;
    SDL_Texture* sdl = nullptr;
    Rectangle uv;
    if (!resolve(texture, sdl, uv)) return;
    prepareBatch(sdl, sdlBlendMode(state().blendMode));
    // Read after prepareBatch, which may flush and empty the vertices; the caller's indices count
    // from 0 and are shifted by it.
    int base = static_cast<int>(_vertices.size());
    for (const Vertex& v : vertices) {
        _vertices.push_back(toScreen(v, uv));
        _batchOpaque = _batchOpaque && _vertices.back().color.a == 0xFF;
    }
    for (int index : indices) _indices.push_back(base + index);
}

bool Painter::resolve(const Texture* texture, SDL_Texture*& sdl, Rectangle& uv) {
    uv = {0, 0, 1, 1};
    if (!texture) return true;
    sdl = DeviceTextures::of(*texture, _renderer);
    if (!sdl) return false;
    const Texture& root = texture->root();
    const Rectangle& r = texture->region();
    // A region 64 wide at x 128 in a root 512 wide gives uv.x 0.25 and uv.width 0.125, so u 0.5
    // lands at 0.3125.
    uv = {r.x / root.width(), r.y / root.height(), r.width / root.width(), r.height / root.height()};
    return true;
}

void Painter::prepareBatch(SDL_Texture* texture, SDL_BlendMode blend) {
    // flush still reads the old texture and blend mode, so it comes before they are replaced.
    if (texture != _batchTexture || blend != _batchBlend) flush();
    if (_indices.empty()) _batchOpaque = true;
    _batchTexture = texture;
    _batchBlend = blend;
}

SDL_Vertex Painter::toScreen(const Vertex& v, const Rectangle& uv) const {
    const State& s = _states.back();
    Point p = s.matrix.transform({v.x, v.y});
    auto channel = [&](int shift, double factor) {
        // The clamp keeps the result within a byte: 200 at factor 0.5 gives 100, and a factor
        // above 1 leaves 200.
        return static_cast<Uint8>(std::lround(((v.color >> shift) & 0xFF) * std::clamp(factor, 0.0, 1.0)));
    };
    SDL_Vertex out;
    out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
    out.color = {channel(16, s.tint[0]), channel(8, s.tint[1]), channel(0, s.tint[2]), channel(24, s.alpha)};
    out.tex_coord = {static_cast<float>(uv.x + v.u * uv.width), static_cast<float>(uv.y + v.v * uv.height)};
    return out;
}

void Painter::flush() {
    // Nothing pending means no SDL call and no count.
    if (_indices.empty()) return;
    if (_batchTexture) SDL_SetTextureBlendMode(_batchTexture, _batchBlend);
    // Opaque plain colour blends to itself; without blending the renderer fills memory directly.
    else SDL_SetRenderDrawBlendMode(_renderer, _batchOpaque && _batchBlend == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : _batchBlend);
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    ++_drawCount;
    _vertices.clear();
    _indices.clear();
}

}
