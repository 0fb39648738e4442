/*
 * Plays a list of frames in one sprite by swapping a single child image. play() puts up the first
 * frame and listens for ENTER_FRAME; a tick takes the elapsed time off _delayLeft, moves _index as
 * far as that time reaches and has updateImage() rebuild the child from the frame's texture. The
 * load functions stop and empty the book before they refill it and do not start it, so play() has
 * to follow.
 */
#include "FlipAnime.h"

#include <algorithm>

#include "anime/AnimeFrameList.h"
#include "item/ItemBitmap.h"
#include "item/frame/ItemFrame.h"
#include "item/frame/ItemFrames.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Event.h"
#include "rt/gpu/Texture.h"

namespace {

int64_t clockMs() {
    auto* app = rt::app::Application::current();
    // Without a running application the time stands at 0, so tick() sees none pass and a frame
    // with time left stays up.
    return app ? app->clock().nowMs() : 0;
}

}

FlipAnime::~FlipAnime() = default;

std::shared_ptr<FlipAnime> FlipAnime::createStatic(const std::string& name, int x, int y, bool autoHide, bool repeated,
                                                   std::shared_ptr<TextureRegionList> textureRegions,
                                                   std::optional<std::string> textureName, bool useTexture,
                                                   bool textureEnlarged) {
    auto anime = std::make_shared<FlipAnime>();
    anime->autoHide = autoHide;
    anime->repeated = repeated;
    anime->textureRegions = std::move(textureRegions);
    anime->textureName = std::move(textureName);
    anime->useTexture = useTexture;
    anime->textureEnlarged = textureEnlarged;
    FlipAnimeFrame& frame = anime->add();
    frame.delay = 1000;
    frame.x = x;
    frame.y = y;
    frame.loadFromFile(name);
    return anime;
}

FlipAnimeFrame& FlipAnime::add() { return *_frames.emplace_back(std::make_unique<FlipAnimeFrame>(this)); }

std::unique_ptr<FlipAnimeFrame> FlipAnime::remove(int n) {
    if (n < 0 || n >= length()) return nullptr;
    FlipAnimeFrame& frame = *_frames[size_t(n)];
    // The shown image may use the frame's plain or mirrored texture, so both are compared before
    // the frame leaves. _index stays as it is: with frames A, B, C and index 1, removing B leaves
    // the index on C, which appears only at the next updateImage().
    if (_image && frame.texture && (_image->texture() == frame.texture || _image->texture() == frame.textureHFlip()))
        removeImage();
    std::unique_ptr<FlipAnimeFrame> taken = std::move(_frames[size_t(n)]);
    _frames.erase(_frames.begin() + n);
    return taken;
}

void FlipAnime::clear() {
    removeImage();
    for (auto& f : _frames) f->finalize();
    _frames.clear();
    _index = 0;
}

void FlipAnime::finalize() {
    stop();
    clear();
    dispose();
}

int FlipAnime::indexOf(const FlipAnimeFrame* frame) const {
    for (size_t i = 0; i < _frames.size(); ++i)
        if (_frames[i].get() == frame) return int(i);
    return -1;
}

bool FlipAnime::loading() const {
    return std::any_of(_frames.begin(), _frames.end(), [](const auto& f) { return f->loading(); });
}

void FlipAnime::play() {
    if (_frames.empty()) return;
    _lastClock = clockMs();
    _index = 0;
    _delayLeft = _frames.front()->delay;
    _finished = false;
    updateImage();
    // Restarting a playing book keeps its one listener; a second would tick it twice a frame, and
    // stop() could remove only the newer.
    if (!playing()) _frameListener = addEventListener(rt::gpu::Event::ENTER_FRAME, [this](rt::gpu::Event&) { tick(); });
    playCount = 0;
}

void FlipAnime::stop() {
    if (_frameListener) removeEventListener(rt::gpu::Event::ENTER_FRAME, _frameListener);
    _frameListener = nullptr;
}

void FlipAnime::setIndex(int value) {
    if (value == _index) return;
    // _delayLeft is untouched, so while playing the new frame stays only for what was left of the
    // old one's time.
    _index = value;
    updateImage();
}

void FlipAnime::setHflip(bool value) {
    if (value == _hflip) return;
    _hflip = value;
    if (_image && playing()) updateImage();
}

void FlipAnime::tick() {
    const int64_t now = clockMs();
    // A clock that went backwards counts as no time, and a ten-second stall moves the book on by
    // one second only.
    const int64_t elapsed = std::clamp<int64_t>(now - _lastClock, 0, MAX_TICK_MS);
    _lastClock = now;
    if (_finished) return;
    _delayLeft -= elapsed;
    if (_delayLeft > 0) return;
    int64_t total = 0;
    for (const auto& f : _frames) total += f->delay;
    // Frames that add up to no time at all move on one frame per tick instead of spinning.
    const bool timeless = total <= 0;
    // One tick can pass several frames. Two looping frames of 100 ms, at index 0 with 30 left and
    // 250 elapsed: -220, then -120 at index 1, -20 at index 0 with playCount raised, and 80 at
    // index 1, which is shown. A positive total ends the loop even if single delays are 0.
    while (_delayLeft <= 0) {
        if (!repeated && _index >= length() - 1) {
            endSinglePlay();
            return;
        }
        _index = (_index + 1) % length();
        _delayLeft += _frames[size_t(_index)]->delay;
        if (_index == 0) ++playCount;
        if (timeless) {
            _delayLeft = 0;
            break;
        }
    }
    updateImage();
}

void FlipAnime::endSinglePlay() {
    stop();
    _finished = true;
    if (autoHide) setVisible(false);
    if (!autoRemove) return;
    auto keep = shared_from_this();   // the parent may hold the last reference
    removeFromParent();
    finalize();
}

void FlipAnime::removeImage() {
    if (_image) removeChild(_image, true);
    _image = nullptr;
}

void FlipAnime::updateImage() {
    removeImage();
    if (_index < 0 || _index >= length()) return;   // an index past the frames shows nothing
    FlipAnimeFrame& frame = *_frames[size_t(_index)];
    const FlipAnimeFrame::Texture& texture = _hflip ? frame.textureHFlip() : frame.texture;
    if (!texture) return;
    _image = std::make_shared<rt::gpu::Image>(texture);
    _image->setTouchable(false);
    // Mirrors about the sprite's own x of 0: a picture 40 wide at x 10 covers 10 to 50, so its
    // mirror starts at -50.
    _image->setX(_hflip ? -_image->width() - frame.x : frame.x);
    _image->setY(frame.y);
    addChild(_image);
}

FlipAnimeFrame& FlipAnime::addShared(const FlipAnimeFrame& from) {
    FlipAnimeFrame& f = add();
    f.bitmapData = from.bitmapData;
    f.texture = from.texture;
    f.x = from.x;
    f.y = from.y;
    f.delay = from.delay;
    return f;
}

void FlipAnime::loadFrom(const FlipAnime& other) {
    stop();
    clear();
    for (const auto& f : other._frames) addShared(*f);
    autoHide = other.autoHide;
    autoRemove = other.autoRemove;
    repeated = other.repeated;
}

std::shared_ptr<FlipAnime> FlipAnime::clone() const {
    auto copy = std::make_shared<FlipAnime>();
    for (const auto& f : _frames) copy->addShared(*f);
    copy->repeated = repeated;
    copy->autoHide = autoHide;
    copy->autoRemove = autoRemove;
    copy->setTouchable(touchable());
    return copy;
}

void FlipAnime::loadFromAnimeFrames(const AnimeFrameList& list) {
    stop();
    clear();
    for (int i = 0; i < list.length(); ++i) {
        const AnimeFrame& from = list.getFrame(i);
        FlipAnimeFrame& f = add();
        f.takeBitmap(from.bitmapData(), false);
        f.x = from.offsetX;
        f.y = from.offsetY;
        f.delay = from.delay;
    }
    // Only a repeat count of 0 loops; any other count, such as 3, plays once.
    repeated = list.repeatCount == 0;
}

void FlipAnime::loadFromItem(const ItemBitmap& item, int when, int palette) {
    stop();
    clear();
    const int w = when < 0 ? ICON_WHEN_NORMAL : when;
    // The book was cleared first, so a value above 3 leaves it stopped and empty.
    if (w > 3) return;
    const ItemFrames& frames = item.frames[size_t(w)];
    for (int i = 0; i < frames.length(); ++i) {
        const ItemFrame* record = frames.getItem(i);
        if (record->frameType() != ItemFrames::FRAMETYPE_IMAGE) continue;
        FlipAnimeFrame& f = add();
        f.takeBitmap(item.getMaterial(palette, record->materialIndex()), false);
        // Shifts the frame so that charaBasePos lands on the sprite's origin: a base of (20, 30)
        // puts the picture at (-20, -30).
        f.x = -item.charaBasePos.x;
        f.y = -item.charaBasePos.y;
        f.delay = record->delay();
    }
    repeated = frames.repeatCount == 0;
}
