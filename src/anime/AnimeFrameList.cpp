/*
 * Holds the frames of an animation, reads them from a versioned stream and steps through them by
 * elapsed time. Loading clears the list, reads the header, appends the frames, rewinds through
 * initAnime and then calls onPictureLoaded. After that update moves the current index, with _delay
 * holding the time left for the current frame. The list owns its frames, while frames point at
 * each other for shared pictures, so removing one must first settle those links.
 */
#include "anime/AnimeFrameList.h"

#include <algorithm>
#include <stdexcept>

#include "game/QuorvaneEvent.h"
#include "item/ItemStream.h"
#include "item/frame/ItemFrames.h"

// The head is ten signature characters and three digits. Only the ten are compared with SIGNATURE,
// so older streams pass too; "106" builds up as 1, 10, 106.
int AnimeFrameList::readVersion(ItemStream& bytes) {
    const rt::codec::ByteView head = bytes.readBytes(13);
    const std::string text(head.begin(), head.end());
    if (text.compare(0, 10, std::string(SIGNATURE, 10)) != 0) throw std::runtime_error(ERROR_SIGNATURE);
    int version = 0;
    for (size_t i = 10; i < 13; ++i) {
        if (text[i] < '0' || text[i] > '9') throw std::runtime_error(ERROR_VERSION);
        version = version * 10 + (text[i] - '0');
    }
    if (version < VERSION_MIN || version > VERSION_MAX) throw std::runtime_error(ERROR_VERSION);
    return version;
}

void AnimeFrameList::loadFromStream(ItemStream& bytes) {
    clear();
    const int version = readVersion(bytes);
    // Fields joined the format at different versions, so the order of these reads follows the
    // layout and not the version numbers. A field the stream is too old for keeps the value clear
    // gave it.
    if (version >= 101) autoRepeat = bytes.readBool();
    if (version >= 106) repeatCount = bytes.readInt32();
    if (version >= 102) repeatIndex = bytes.readInt32();
    // Frames are appended as they are read: a count larger than the data ends in "End of data"
    // after the frames that are there, never in a large allocation.
    const int32_t n = bytes.readInt32();
    // The frame is in the list before it loads, which index() relies on to resolve links. A
    // negative count reads no frames.
    for (int32_t i = 0; i < n; ++i) addFrame().loadFromStream(bytes, version);
    if (version >= 104) {
        const int32_t m = bytes.readInt32();
        for (int32_t i = 0; i < m; ++i) {
            // These records are read only to move the cursor past them.
            ItemFrames dropped;
            dropped.loadFrom(bytes, version);
        }
    }
    // Rewinding comes first so that the callback finds the first frame current.
    initAnime();
    onPictureLoaded(*this);
}

void AnimeFrameList::loadFromFile(const std::string& name) {
    _loader = std::make_unique<SimpleStream>();
    _loader->addEventListener(QuorvaneEvent::LOADED, [this](rt::gpu::Event&) {
        // The loader is dropped once this handler is done with its bytes.
        std::unique_ptr<SimpleStream> loader = std::move(_loader);
        ItemStream bytes(loader->bytes);
        loadFromStream(bytes);
    });
    _loader->loadFromFile(name);
}

AnimeFrame& AnimeFrameList::addFrame() { return *_frames.emplace_back(std::make_unique<AnimeFrame>(this)); }

void AnimeFrameList::deleteFrame(int n) {
    if (n < 0 || n >= length()) return;
    const AnimeFrame* gone = _frames[size_t(n)].get();
    // Frames that showed its picture keep a copy of it.
    for (auto& f : _frames)
        if (f->pictureOwner() == gone) {
            // bitmapData follows the removed frame's own link, so borrowers get the right picture
            // even if that frame was borrowing too. This must happen before the erase destroys it.
            f->setBitmapData(gone->bitmapData());
            f->setPictureOwner(nullptr);
        }
    _frames.erase(_frames.begin() + n);
}

void AnimeFrameList::clear() {
    _frames.clear();
    autoRepeat = false;
    repeatIndex = 0;
    repeatCount = 0;
    _finished = false;
    _playCount = 0;
}

int AnimeFrameList::indexOf(const AnimeFrame* frame) const {
    for (size_t i = 0; i < _frames.size(); ++i)
        if (_frames[i].get() == frame) return int(i);
    return -1;
}

AnimeFrame* AnimeFrameList::curFrame() const {
    return _index >= 0 && _index < length() ? _frames[size_t(_index)].get() : nullptr;
}

// The extent always includes the origin: frames 20 wide at offsets -5 and 10 give 30 - (-5) = 35.
// The sums are 64-bit and the result is capped to fit an int.
int AnimeFrameList::width() const {
    if (_frames.empty()) return 0;
    int64_t most = 1, least = 0;
    for (const auto& f : _frames) {
        most = std::max<int64_t>(most, int64_t(f->offsetX) + f->width());
        least = std::min<int64_t>(least, f->offsetX);
    }
    return int(std::min<int64_t>(most - least, INT32_MAX));
}

int AnimeFrameList::height() const {
    if (_frames.empty()) return 0;
    int64_t most = 1, least = 0;
    for (const auto& f : _frames) {
        most = std::max<int64_t>(most, int64_t(f->offsetY) + f->height());
        least = std::min<int64_t>(least, f->offsetY);
    }
    return int(std::min<int64_t>(most - least, INT32_MAX));
}

Rect AnimeFrameList::getUnionRect() const {
    if (_frames.empty()) return Rect();
    const AnimeFrame& first = *_frames.front();
    Rect r = Rect::Bounds(first.offsetX, first.offsetY, first.width(), first.height());
    for (const auto& f : _frames)
        if (f->width() > 0 && f->height() > 0) r.union_(Rect::Bounds(f->offsetX, f->offsetY, f->width(), f->height()));
    return r;
}

void AnimeFrameList::initAnime() {
    _index = 0;
    _playCount = 0;
    _finished = _frames.empty();
    if (!_frames.empty()) _delay = _frames.front()->delay;
}

// Time left over from one frame is charged to the next: with three delays of 10 and tm 25, _delay
// runs to -15, then -5, then 5, ending on the third frame. The loop makes at most one step per
// frame in the list, so zero delays cannot keep it running forever. A single repeating frame has
// nothing to advance.
bool AnimeFrameList::update(int64_t tm) {
    if (_finished || _frames.empty()) return false;
    if (_frames.size() == 1 && autoRepeat) return false;
    bool moved = false;
    for (size_t i = 0; i < _frames.size(); ++i) {
        _delay -= tm;
        if (_delay > 0) return moved;
        tm = -_delay;
        ++_index;
        moved = true;
        if (_index < length()) {
            _delay = _frames[size_t(_index)]->delay;
            continue;
        }
        ++_playCount;
        // repeatCount counts the returns after the first pass, so 2 plays the frames three times;
        // 0 or less repeats without end.
        if (autoRepeat && (repeatCount <= 0 || _playCount <= repeatCount)) {
            _index = std::clamp(repeatIndex, 0, length() - 1);
            _delay = _frames[size_t(_index)]->delay;
        } else {
            // Playback rests on the last frame, and the result is false even if this call moved on
            // by some frames.
            _index = length() - 1;
            _finished = true;
            return false;
        }
    }
    return moved;
}

std::unique_ptr<AnimeFrameList> AnimeFrameList::clone() const {
    auto copy = std::make_unique<AnimeFrameList>();
    copy->autoRepeat = autoRepeat;
    copy->repeatCount = repeatCount;
    copy->repeatIndex = repeatIndex;
    for (const auto& f : _frames) copy->_frames.push_back(f->clone());
    return copy;
}
