#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anime/AnimeFrame.h"
#include "general/Rect.h"
#include "general/SimpleStream.h"

class ItemStream;

// An animation-frame stream: frames with their display times, offsets and pictures, and the
// rules for repeating them, read from bytes or a file and timed by update.
class AnimeFrameList {
public:
    static constexpr const char* SIGNATURE = "AnimeFrame106";
    static constexpr int VERSION_MIN = 100;
    static constexpr int VERSION_MAX = 106;
    static constexpr const char* ERROR_SIGNATURE = "Invalid Data(178)";
    static constexpr const char* ERROR_VERSION = "Invalid Data(181)";

    AnimeFrameList() = default;
    AnimeFrameList(const AnimeFrameList&) = delete;
    AnimeFrameList& operator=(const AnimeFrameList&) = delete;

    // Reads a stream from the cursor; throws on bad data, leaving the header values and the
    // frames read before the failure.
    void loadFromStream(ItemStream& bytes);
    void loadFromFile(const std::string& name);
    bool loading() const { return static_cast<bool>(_loader); }

    AnimeFrame& addFrame();
    void deleteFrame(int n);
    void clear();
    int length() const { return int(_frames.size()); }
    AnimeFrame& getFrame(int n) const { return *_frames.at(size_t(n)); }
    int indexOf(const AnimeFrame* frame) const;
    AnimeFrame* curFrame() const;
    int frameIndex() const { return _index; }
    int64_t delay() const { return _delay; }

    int width() const;
    int height() const;
    Rect getUnionRect() const;

    bool finished() const { return _finished; }
    void initAnime();
    // Advances the timing by tm ms; true when it moved on by a frame and did not finish.
    bool update(int64_t tm);
    std::unique_ptr<AnimeFrameList> clone() const;

    bool autoRepeat = false;
    int32_t repeatCount = 0;
    int32_t repeatIndex = 0;
    std::function<void(AnimeFrameList&)> onPictureLoaded = [](AnimeFrameList&) {};

private:
    static int readVersion(ItemStream& bytes);

    std::vector<std::unique_ptr<AnimeFrame>> _frames;
    int _index = 0;
    int64_t _delay = 0;
    bool _finished = false;
    int32_t _playCount = 0;
    std::unique_ptr<SimpleStream> _loader;
};
