#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FlipAnimeFrame.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Sprite.h"

class AnimeFrameList;
class ItemBitmap;
class TextureRegionList;

// A flip-book: a sprite that shows one frame at a time, each for its own time at its own
// offset, mirrored or not, looping or playing once. It keeps its own clock, at most a second a
// frame, and a frame list whose delays add up to nothing still moves on one frame per tick.
class FlipAnime : public rt::gpu::Sprite {
public:
    static constexpr int64_t MAX_TICK_MS = 1000;
    static constexpr int32_t ICON_WHEN_NORMAL = 0;

    FlipAnime() = default;
    ~FlipAnime() override;

    static std::shared_ptr<FlipAnime> createStatic(const std::string& name, int x = 0, int y = 0, bool autoHide = false,
                                                   bool repeated = true,
                                                   std::shared_ptr<TextureRegionList> textureRegions = nullptr,
                                                   std::optional<std::string> textureName = std::nullopt,
                                                   bool useTexture = true, bool textureEnlarged = false);

    FlipAnimeFrame& add();
    // Takes frame n out of the list, unshown; the caller gets it, not finalized.
    std::unique_ptr<FlipAnimeFrame> remove(int n);
    void clear();
    void finalize();

    int length() const { return int(_frames.size()); }
    FlipAnimeFrame& getFrame(int n) const { return *_frames.at(size_t(n)); }
    int indexOf(const FlipAnimeFrame* frame) const;
    bool loading() const;

    void play();
    void stop();
    bool playing() const { return static_cast<bool>(_frameListener); }
    bool finished() const { return _finished; }
    int index() const { return _index; }
    void setIndex(int value);
    bool hflip() const { return _hflip; }
    void setHflip(bool value);
    void updateImage();
    const std::shared_ptr<rt::gpu::Image>& shownImage() const { return _image; }

    void loadFrom(const FlipAnime& other);
    std::shared_ptr<FlipAnime> clone() const;
    void loadFromAnimeFrames(const AnimeFrameList& list);
    void loadFromItem(const ItemBitmap& item, int when = -1, int palette = 0);

    bool repeated = false;
    int playCount = 0;
    bool autoHide = false;
    bool autoRemove = false;
    std::any data;
    std::shared_ptr<TextureRegionList> textureRegions;
    std::optional<std::string> textureName;
    bool useTexture = true;
    bool textureEnlarged = false;
    std::function<void(FlipAnime&, FlipAnimeFrame&)> onFileLoaded = [](FlipAnime&, FlipAnimeFrame&) {};
    // Called when a frame's picture cannot be loaded, before the error is raised.
    std::function<void(FlipAnime&)> onLoadFailed = [](FlipAnime&) {};

private:
    void tick();
    void endSinglePlay();
    void removeImage();
    // A frame sharing the other frame's picture and texture, at its place and for its time.
    FlipAnimeFrame& addShared(const FlipAnimeFrame& from);

    std::vector<std::unique_ptr<FlipAnimeFrame>> _frames;
    int _index = 0;
    int64_t _delayLeft = 0;
    bool _finished = false;
    int64_t _lastClock = 0;
    bool _hflip = false;
    std::shared_ptr<rt::gpu::Image> _image;
    rt::gpu::EventDispatcher::ListenerPtr _frameListener;
};
