#include "game/ui/GpuPaintedSprite.h"

using rt::gpu::Event;

GpuPaintedSprite::GpuPaintedSprite() = default;

GpuPaintedSprite::~GpuPaintedSprite() = default;

// The handler belongs to this sprite's own listener table, so it cannot outlive the sprite.
void GpuPaintedSprite::scheduleBuild() {
    if (_buildListener) return;
    _buildListener = addEventListener(Event::ENTER_FRAME, [this](Event&) { build(); });
}

void GpuPaintedSprite::cancelBuild() {
    if (_buildListener) removeEventListener(Event::ENTER_FRAME, _buildListener);
    _buildListener.reset();
}

void GpuPaintedSprite::dispose() {
    removeEventListeners();
    _buildListener.reset();
    releaseParts();
    removeFromParent();
    rt::gpu::Sprite::dispose();
}
