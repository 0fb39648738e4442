#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/ui/GpuPaintedSprite.h"

namespace rt::draw {
class Graphics;
}
namespace rt::gpu {
class Image;
class Texture;
class TouchEvent;
}

// A circular radio button. Buttons with equal groupId exclude each other across the whole
// program, through a registry that every button joins when made and leaves when disposed or
// released. A touch that begins on an unselected button selects it and sends "select".
class GpuRadioButton : public GpuPaintedSprite {
public:
    static constexpr double DEFAULT_SIZE = 28;

    // Paints both pictures at once and shows the off picture.
    static std::shared_ptr<GpuRadioButton> create(double size = DEFAULT_SIZE);
    ~GpuRadioButton() override;   // leaves the registry

    // The diameter; repaints both pictures on the next frame.
    void setSize(double value);

    // Selecting unselects every other registered button of the group; sends nothing.
    bool selected() const { return _selected; }
    void setSelected(bool value);

    int groupId = 0;   // set before the first selection

    // Every radio button that exists, in order of construction.
    static const std::vector<GpuRadioButton*>& buttons() { return _buttons; }

    const std::shared_ptr<rt::gpu::Image>& image() const { return _image; }

private:
    explicit GpuRadioButton(double size);

    void build() override;
    void releaseParts() override;
    void freePictures();
    std::shared_ptr<rt::gpu::Texture> paintPicture(bool on) const;
    void leaveRegistry();
    void onTouch(rt::gpu::TouchEvent& event);

    static inline std::vector<GpuRadioButton*> _buttons;

    double _size;
    std::shared_ptr<rt::gpu::Image> _image;
    bool _selected = false;
    std::array<std::shared_ptr<rt::gpu::Texture>, 2> _textures;   // off and on; each holds its pixels
};
