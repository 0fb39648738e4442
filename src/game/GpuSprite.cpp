/*
 * Waits for its own arrival on and departure from the stage and drops each listener when it fires,
 * so one root runs the start handler at most once.
 */
#include "game/GpuSprite.h"

#include "game/GameScreen.h"

GpuSprite::GpuSprite() {
    _addedListener = addEventListener(rt::gpu::Event::ADDED_TO_STAGE, [this](rt::gpu::Event&) { onAddedToStage(); });
    _removedListener = addEventListener(rt::gpu::Event::REMOVED_FROM_STAGE, [this](rt::gpu::Event&) { onRemovedFromStage(); });
}

void GpuSprite::dispose() {
    removeEventListener(rt::gpu::Event::ADDED_TO_STAGE, _addedListener);
    removeEventListener(rt::gpu::Event::REMOVED_FROM_STAGE, _removedListener);
    rt::gpu::Sprite::dispose();
}

void GpuSprite::onAddedToStage() {
    removeEventListener(rt::gpu::Event::ADDED_TO_STAGE, _addedListener);
    // Needs a shared_ptr that already owns this sprite. Published before onStart, so the handler
    // can reach the root.
    GameScreen::gpuBase = std::static_pointer_cast<GpuSprite>(shared_from_this());
    GpuSprite::onStart();
}

void GpuSprite::onRemovedFromStage() { removeEventListener(rt::gpu::Event::REMOVED_FROM_STAGE, _removedListener); }
