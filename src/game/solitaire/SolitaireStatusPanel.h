#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/gpu/Point.h"

class GpuStatusUI;
namespace rt::gpu {
class Image;
class Sprite;
class Texture;
class TextureAtlas;
}

// The named counters and pictures a solitaire table keeps on its UI layer: adding one puts it on
// the layer under its name, removing it takes it off, and a new layout places and scales them all
// again. It owns the name maps; the layer is its owner's. Pictures and digits are drawn as
// pictures pressed to the scale, so the screen copies their pixels instead of stretching them.
class SolitaireStatusPanel {
public:
    // Where the layout puts a name, or nowhere.
    using Place = std::function<std::optional<rt::gpu::Point>(const std::string&)>;

    // layer is the owner's own pointer, read at each addition: the layer may come later.
    explicit SolitaireStatusPanel(const std::shared_ptr<rt::gpu::Sprite>& layer) : _layer(layer) {}

    std::shared_ptr<GpuStatusUI> addStatusUI(const std::string& name, int format, rt::gpu::Point position, int align,
                                             const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                             const std::string& prefix, const std::string& map,
                                             rt::gpu::Point charSize, double scale);
    void removeStatusUI(const std::string& name);
    void clearStatusUIs();
    void resetStatusUIPos(double scale, const Place& place);
    std::shared_ptr<GpuStatusUI> statusUI(const std::string& name) const;

    std::shared_ptr<rt::gpu::Image> addImageUI(const std::string& name, const std::string& textureName,
                                               const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                               std::optional<rt::gpu::Point> position, double scale);
    void removeImageUI(const std::string& name);
    void clearImageUIs();
    void resetImageUIPos(double scale, const Place& place);
    std::shared_ptr<rt::gpu::Image> imageUI(const std::string& name) const;

private:
    struct Picture {
        std::shared_ptr<rt::gpu::Image> image;
        std::shared_ptr<rt::gpu::Texture> art;   // the atlas art the image shows pressed
    };
    static void scalePicture(const Picture& picture, double scale);

    const std::shared_ptr<rt::gpu::Sprite>& _layer;
    std::map<std::string, std::shared_ptr<GpuStatusUI>> _statusUIs;
    std::map<std::string, Picture> _imageUIs;
};
