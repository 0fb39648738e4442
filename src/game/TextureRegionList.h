#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/TextureRegion.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"

namespace rt::gpu {
class Texture;
class TextureAtlas;
}

// The registry of named texture regions: it holds the shared atlas that widgets take their
// pictures from by name, and it can pack bitmaps into one square atlas (a power of two from
// 512 to MAX_SIZE) and report "loaded" when that atlas is built.
class TextureRegionList {
public:
    static constexpr int MAX_SIZE = 2048;
    static inline const std::string CACHE_XML_NAME = "texture.xml";
    static inline const std::string CACHE_PNG_NAME = "texture.png";
    static inline const std::string ERROR_RESTART = "Sorry. Please restart!";

    TextureRegionList() = default;
    TextureRegionList(const TextureRegionList&) = delete;
    TextureRegionList& operator=(const TextureRegionList&) = delete;

    // Reserves a place for the bitmap under the name (automatic "__texture<n>" when empty) and
    // returns its region; the registered region when the name is taken; null when it does not
    // fit even into a MAX_SIZE atlas. A plain region shares the caller's bitmap. Throws
    // std::runtime_error for a missing or empty bitmap, and ERROR_RESTART in cached mode for an
    // unknown name (after deleting the cache files).
    std::shared_ptr<TextureRegion> addBitmapData(std::shared_ptr<rt::draw::BitmapData> bitmap,
                                                 std::string name = "", bool enlarged = false);
    std::shared_ptr<TextureRegion> findRegion(const std::string& name) const;
    // The region whose atlas texture is this very object; null when none or without an atlas.
    std::shared_ptr<TextureRegion> findRegionFromTexture(const std::shared_ptr<rt::gpu::Texture>& texture) const;
    std::shared_ptr<TextureRegion> getRegionAt(const rt::gpu::Point& point) const;   // right and bottom edges outside
    // Regions overlapping the rectangle with a positive area; touching edges do not count.
    std::vector<std::shared_ptr<TextureRegion>> getIntersectRegions(const rt::gpu::Rectangle& rectangle) const;
    // Back to an empty 512-pixel registry; textureAtlas stays.
    void clear();

    // Builds textureAtlas from the registered regions (left as it is in cached mode), sends
    // "loaded" and returns it. The argument has no effect.
    std::shared_ptr<rt::gpu::TextureAtlas> createTextureAtlas(bool cache = false);

    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type,
                                                           rt::gpu::EventDispatcher::ListenerPtr listener,
                                                           bool useCapture = false, int priority = 0,
                                                           bool useWeakReference = false);
    void removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener,
                             bool useCapture = false);

    int curSize() const { return _curSize; }

private:
    std::optional<rt::gpu::Rectangle> findPlace(double width, double height);   // grows the side as needed
    std::optional<rt::gpu::Rectangle> findPlaceInSide(double width, double height) const;
    [[noreturn]] void failUndefinedRegion(const std::string& name) const;

    int _curSize = 512;
    int _nextNameID = 1;

public:
    // Regions are only looked up, never packed.
    bool cached = false;
    std::shared_ptr<rt::gpu::TextureAtlas> textureAtlas;

private:
    std::map<std::string, std::shared_ptr<TextureRegion>> _regions;
    rt::gpu::EventDispatcher _eventDispatcher;
};
