/*
 * Holds one invisible quad for a modal sheet and reads stage and viewport afresh from the current
 * scene graph on each call. The quad keeps the size it was given until fitViewport is called.
 */
#include "game/ui/GpuMenuBacking.h"

#include <algorithm>
#include <stdexcept>

#include "general/CGUtil.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"

namespace {

rt::gpu::Scene& scene() {
    auto* current = rt::gpu::Scene::current();
    if (!current) throw std::runtime_error("modal sheets need a scene graph");
    return *current;
}

}

GpuMenuBacking::GpuMenuBacking() {
    const auto& view = scene().viewPort();
    _quad = std::make_shared<rt::gpu::Quad>(view.width, view.height, 0x000000);
    _quad->setAlpha(0);   // invisible, yet it still takes touches
}

GpuMenuBacking::~GpuMenuBacking() { CGUtil::deleteGpuObject(_quad); }

// A quad already on the stage keeps its place in the order. The sheet must be added after this
// call to lie above it.
void GpuMenuBacking::raise() {
    auto onStage = stage();
    if (_quad->parent() != onStage) onStage->addChild(_quad);
}

void GpuMenuBacking::remove() { _quad->removeFromParent(); }

void GpuMenuBacking::fitViewport() {
    const auto& view = scene().viewPort();
    _quad->setLocalSize(view.width, view.height);
}

std::shared_ptr<rt::gpu::Stage> GpuMenuBacking::stage() { return scene().stage(); }

double GpuMenuBacking::shortSide() {
    auto onStage = stage();
    return std::min(onStage->stageWidth(), onStage->stageHeight());
}
