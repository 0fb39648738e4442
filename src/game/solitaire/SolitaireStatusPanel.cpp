/*
 * Keeps counters and pictures in two separate maps by name. Adding builds the object, scales it,
 * puts it on the layer if there is one and records it; a new layout walks a map and asks the place
 * callback about each name with "Pos" added. Pictures are stored with their atlas art, because
 * every change of scale starts again from that art.
 */
#include "game/solitaire/SolitaireStatusPanel.h"

#include <stdexcept>

#include "game/GpuStatusUI.h"
#include "game/PressedPictures.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

std::shared_ptr<GpuStatusUI> SolitaireStatusPanel::addStatusUI(const std::string& name, int format, rt::gpu::Point position,
                                                               int align, const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                                               const std::string& prefix, const std::string& map,
                                                               rt::gpu::Point charSize, double scale) {
    auto counter = std::make_shared<GpuStatusUI>(format, position, align, atlas, prefix, map, charSize);
    counter->setTextScale(scale);
    if (_layer) _layer->addChild(counter);
    _statusUIs[name] = counter;
    return counter;
}

void SolitaireStatusPanel::removeStatusUI(const std::string& name) {
    auto it = _statusUIs.find(name);
    if (it == _statusUIs.end()) return;
    // The copy keeps the counter alive once its entry is gone. The name may be the map's own key,
    // as it is when clearStatusUIs calls, so it must not be read after the erase.
    auto counter = it->second;
    _statusUIs.erase(it);
    counter->removeFromParent();
    counter->finalize();
}

// Starts from the first entry each time, since a removal invalidates the iterator to it; each call
// erases one entry, so the loop ends.
void SolitaireStatusPanel::clearStatusUIs() {
    while (!_statusUIs.empty()) removeStatusUI(_statusUIs.begin()->first);
}

void SolitaireStatusPanel::resetStatusUIPos(double scale, const Place& place) {
    for (const auto& [name, counter] : _statusUIs) {
        counter->setTextScale(scale);
        // A counter named "score" is looked up as "scorePos". One the layout has no place for
        // takes the new scale but stays where it was.
        if (auto position = place(name + "Pos")) counter->setPosition(*position);
    }
}

std::shared_ptr<GpuStatusUI> SolitaireStatusPanel::statusUI(const std::string& name) const {
    auto it = _statusUIs.find(name);
    return it == _statusUIs.end() ? nullptr : it->second;
}

std::shared_ptr<rt::gpu::Image> SolitaireStatusPanel::addImageUI(const std::string& name, const std::string& textureName,
                                                                 const std::shared_ptr<rt::gpu::TextureAtlas>& atlas,
                                                                 std::optional<rt::gpu::Point> position, double scale) {
    auto texture = atlas ? atlas->getTexture(textureName) : nullptr;
    // A missing atlas ends here as well. Nothing has been built yet, so the layer and the map are
    // unchanged when this throws.
    if (!texture) throw std::runtime_error("texture " + textureName + " is not in the atlas");
    const Picture picture{std::make_shared<rt::gpu::Image>(texture), texture};
    // Without a position the picture stays at the image's default place until a layout gives it
    // one.
    if (position) {
        picture.image->setX(position->x);
        picture.image->setY(position->y);
    }
    scalePicture(picture, scale);
    if (_layer) _layer->addChild(picture.image);
    _imageUIs[name] = picture;
    return picture.image;
}

// The image shows the art pressed to the scale at its own size: the art's size times the scale.
void SolitaireStatusPanel::scalePicture(const Picture& picture, double scale) {
    // Pressing from the art and not from the texture now shown keeps scales from adding up: 0.5
    // followed by 0.8 gives 80% of the art's size, not 40%.
    picture.image->setTexture(PressedPictures::picture(picture.art, scale));
    // The scale lies in the texture's own size, so the image has to take that size over; otherwise
    // it would stretch the new texture to the old one's measure.
    picture.image->readjustSize();
}

void SolitaireStatusPanel::removeImageUI(const std::string& name) {
    auto it = _imageUIs.find(name);
    if (it == _imageUIs.end()) return;
    // As with the counters, the image is held past the erase, and name is not used after it.
    auto image = it->second.image;
    _imageUIs.erase(it);
    image->removeFromParent(true);
}

void SolitaireStatusPanel::clearImageUIs() {
    while (!_imageUIs.empty()) removeImageUI(_imageUIs.begin()->first);
}

void SolitaireStatusPanel::resetImageUIPos(double scale, const Place& place) {
    for (const auto& [name, picture] : _imageUIs) {
        if (auto position = place(name + "Pos")) {
            picture.image->setX(position->x);
            picture.image->setY(position->y);
        }
        // Done for every picture, placed or not, so that all of them share one scale.
        scalePicture(picture, scale);
    }
}

std::shared_ptr<rt::gpu::Image> SolitaireStatusPanel::imageUI(const std::string& name) const {
    auto it = _imageUIs.find(name);
    return it == _imageUIs.end() ? nullptr : it->second.image;
}
