#pragma once
// A list panel on the widget test stage, with a small atlas of plain icons.
#include <memory>
#include <string>

#include "game/ui/GpuButtonTesting.h"
#include "game/ui/ListPanel.h"
#include "game/ui/ListPanelItem.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

namespace listtest {

// "icon_red" 32 × 32 and "icon_wide" 64 × 32, side by side.
inline std::shared_ptr<rt::gpu::TextureAtlas> iconAtlas() {
    rt::draw::BitmapData pixels(96, 32, true, 0xFFE04040);
    pixels.fillRect({32, 0, 64, 32}, 0xFF4060E0);
    return std::make_shared<rt::gpu::TextureAtlas>(
        rt::gpu::Texture::fromBitmapData(std::move(pixels)),
        "<TextureAtlas><SubTexture name=\"icon_red\" x=\"0\" y=\"0\" width=\"32\" height=\"32\"/>"
        "<SubTexture name=\"icon_wide\" x=\"32\" y=\"0\" width=\"64\" height=\"32\"/></TextureAtlas>");
}

// The touch catcher: the content's height is its height.
inline double contentHeight(const ListPanel& list) {
    return std::static_pointer_cast<rt::gpu::Quad>(list.base()->getChildAt(0))->localHeight();
}

class ListStage {
public:
    explicit ListStage(int width = 360, int height = 640, std::string language = "en")
        : stage(width, height, std::move(language)) {
        stage.root->addChild(list);
    }
    ~ListStage() {
        if (list->parent()) list->dispose();
    }

    void frame(int frames = 1) { stage.frame(frames); }

    widgettest::WidgetStage stage;
    std::shared_ptr<ListPanel> list = ListPanel::create(iconAtlas());
};

}
