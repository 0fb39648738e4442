/*
 * Packs named bitmaps into one square and turns that square into a texture atlas. addBitmapData
 * only reserves a rectangle and keeps the pixels; createTextureAtlas later paints every region and
 * registers it by name, so a region added after a build appears with the next one. While cached is
 * set, new names are refused and the existing atlas is handed out without a rebuild.
 */
#include "game/TextureRegionList.h"

#include <stdexcept>

#include "game/QuorvaneEvent.h"
#include "rt/app/Application.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"

namespace {

constexpr int FIRST_SIZE = 512;
constexpr int ROW_STEP = 8;
const std::string AUTO_NAME = "__texture";

// The place search depends on touching edges not counting as overlap, since it tries the spot
// right at a neighbour's edge.
bool overlaps(const rt::gpu::Rectangle& a, const rt::gpu::Rectangle& b) { return !a.intersection(b).isEmpty(); }

// The atlas of the runtime is made from an XML list that must name a region; the placeholder
// goes again before the registry's own regions are added.
std::shared_ptr<rt::gpu::TextureAtlas> emptyAtlas(std::shared_ptr<rt::gpu::Texture> texture) {
    static const std::string placeholder = "__placeholder";
    auto atlas = std::make_shared<rt::gpu::TextureAtlas>(
        std::move(texture), "<TextureAtlas><SubTexture name=\"" + placeholder + "\" width=\"1\" height=\"1\"/></TextureAtlas>");
    atlas->removeRegion(placeholder);
    return atlas;
}

}

std::shared_ptr<TextureRegion> TextureRegionList::addBitmapData(std::shared_ptr<rt::draw::BitmapData> bitmap,
                                                                std::string name, bool enlarged) {
    if (!bitmap || bitmap->empty()) throw std::runtime_error("cannot add an empty bitmap to the texture regions");
    if (name.empty()) name = AUTO_NAME + std::to_string(_nextNameID++);
    // A known name returns its existing region and ignores the new bitmap and flag. This comes
    // before the cached check so that known names still resolve then.
    if (auto known = findRegion(name)) return known;
    if (cached) failUndefinedRegion(name);

    // One gutter pixel on each side, plus the wrapped border if enlarged: a 30 by 30 bitmap
    // reserves 32 by 32 plain, 34 by 34 enlarged.
    const int border = enlarged ? 4 : 2;
    auto place = findPlace(bitmap->width() + border, bitmap->height() + border);
    // No room even at the largest size: nothing is registered, but _curSize stays grown.
    if (!place) return nullptr;

    auto region = std::make_shared<TextureRegion>();
    // A plain region shares the caller's bitmap, so pixel changes made before the atlas is built
    // show up in it.
    region->bitmapData = enlarged ? std::make_shared<rt::draw::BitmapData>(TextureRegion::wrapBorder(*bitmap))
                                  : std::move(bitmap);
    region->rect = *place;
    region->name = name;
    region->enlarged = enlarged;
    _regions.emplace(name, region);
    return region;
}

std::optional<rt::gpu::Rectangle> TextureRegionList::findPlace(double width, double height) {
    for (;;) {
        if (auto place = findPlaceInSide(width, height)) return place;
        if (_curSize >= MAX_SIZE) return std::nullopt;
        // Placed regions keep their places; only the free area grows.
        _curSize *= 2;
    }
}

// First fit, top row first and left to right within it. Rows start at multiples of ROW_STEP, so
// below a full row of regions 34 high the next free start is y = 40.
std::optional<rt::gpu::Rectangle> TextureRegionList::findPlaceInSide(double width, double height) const {
    const double side = _curSize;
    for (double y = 0; y + height <= side; y += ROW_STEP) {
        double x = 0;
        // Each blocking region overlaps the candidate, so its right edge lies beyond x; x
        // therefore grows on every pass and the loop ends.
        while (x + width <= side) {
            const rt::gpu::Rectangle candidate{x, y, width, height};
            auto blocking = getIntersectRegions(candidate);
            if (blocking.empty()) return candidate;
            // Every position left of a blocking region's right edge overlaps that region too.
            for (const auto& region : blocking) x = std::max(x, region->rect.right());
        }
    }
    return std::nullopt;
}

void TextureRegionList::failUndefinedRegion(const std::string& name) const {
    rt::app::trace("undefined texture region " + name);
    const rt::fs::Folder tmp = rt::fs::Directories::current().userDirectory().subfolder("tmp");
    // Both cache files must go before the throw, which ends every call to this method.
    tmp.remove(CACHE_XML_NAME);
    tmp.remove(CACHE_PNG_NAME);
    throw std::runtime_error(ERROR_RESTART);
}

std::shared_ptr<TextureRegion> TextureRegionList::findRegion(const std::string& name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : it->second;
}

std::shared_ptr<TextureRegion> TextureRegionList::findRegionFromTexture(
    const std::shared_ptr<rt::gpu::Texture>& texture) const {
    if (!textureAtlas || !texture) return nullptr;
    for (const auto& [name, region] : _regions) {
        if (textureAtlas->getTexture(name) == texture) return region;
    }
    return nullptr;
}

// The reserved rectangle is tested, so a point on the gutter also finds the region.
std::shared_ptr<TextureRegion> TextureRegionList::getRegionAt(const rt::gpu::Point& point) const {
    for (const auto& [name, region] : _regions) {
        if (region->rect.contains(point)) return region;
    }
    return nullptr;
}

std::vector<std::shared_ptr<TextureRegion>> TextureRegionList::getIntersectRegions(
    const rt::gpu::Rectangle& rectangle) const {
    std::vector<std::shared_ptr<TextureRegion>> found;
    for (const auto& [name, region] : _regions) {
        if (overlaps(region->rect, rectangle)) found.push_back(region);
    }
    return found;
}

// Automatic numbering can restart because every name is dropped. textureAtlas itself stays until
// the next build replaces it.
void TextureRegionList::clear() {
    _curSize = FIRST_SIZE;
    _regions.clear();
    _nextNameID = 1;
    cached = false;
}

std::shared_ptr<rt::gpu::TextureAtlas> TextureRegionList::createTextureAtlas(bool /*cache*/) {
    if (!cached) {
        rt::draw::BitmapData square(_curSize, _curSize, true, 0x00000000);
        for (const auto& [name, region] : _regions) {
            // The offset of 1 skips the gutter and must match the inset given to addRegion below:
            // a rectangle at (34, 0) sized 34 by 34 is painted at (35, 1) and registered there as
            // 32 by 32.
            square.copyPixels(*region->bitmapData, region->bitmapData->rect(), int(region->rect.x) + 1,
                              int(region->rect.y) + 1);
        }
        rt::app::trace("build texture atlas");
        textureAtlas = emptyAtlas(rt::gpu::Texture::fromBitmapData(std::move(square)));
        for (const auto& [name, region] : _regions) {
            const rt::gpu::Rectangle& r = region->rect;
            textureAtlas->addRegion(name, {r.x + 1, r.y + 1, r.width - 2, r.height - 2});
        }
    }
    // Sent for a cached atlas too, and only once textureAtlas is set, so listeners can read it.
    QuorvaneEvent loaded(this, QuorvaneEvent::LOADED);
    _eventDispatcher.dispatchEvent(loaded);
    return textureAtlas;
}

rt::gpu::EventDispatcher::ListenerPtr TextureRegionList::addEventListener(
    const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener, bool /*useCapture*/, int /*priority*/,
    bool /*useWeakReference*/) {
    return _eventDispatcher.addEventListener(type, std::move(listener));
}

void TextureRegionList::removeEventListener(const std::string& type,
                                            const rt::gpu::EventDispatcher::ListenerPtr& listener,
                                            bool /*useCapture*/) {
    _eventDispatcher.removeEventListener(type, listener);
}
