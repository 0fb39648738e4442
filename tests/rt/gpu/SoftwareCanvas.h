#pragma once
#include <stdexcept>
#include <SDL.h>
#include "rt/gpu/Stage.h"
#include "rt/gpu/detail/DeviceTextures.h"
#include "rt/gpu/detail/Painter.h"

// An SDL software renderer drawing into a memory surface, so scene-graph pictures can be read
// back pixel by pixel without a window.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height)
        : _surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          _renderer(_surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr),
          _painter(_renderer) {
        if (!_renderer) throw std::runtime_error(SDL_GetError());
    }
    ~SoftwareCanvas() {
        rt::gpu::detail::DeviceTextures::releaseAll();   // the renderer takes its textures with it
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Clears to the stage colour and draws the stage; returns the draw calls made.
    int draw(rt::gpu::Stage& stage) {
        uint32_t c = stage.color();
        SDL_SetRenderDrawColor(_renderer, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF);
        SDL_RenderClear(_renderer);
        _painter.resetDrawCount();
        _painter.beginFrame({});
        stage.render(_painter);
        _painter.endFrame();
        SDL_RenderPresent(_renderer);
        return _painter.drawCount();
    }

    // 0xRRGGBB of a pixel; 0 outside the canvas, as BitmapData reads.
    uint32_t rgb(int x, int y) const {
        if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return 0;
        auto row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

    rt::gpu::detail::Painter& painter() { return _painter; }

private:
    SDL_Surface* _surface;
    SDL_Renderer* _renderer;
    rt::gpu::detail::Painter _painter;
};
