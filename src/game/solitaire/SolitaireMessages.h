#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/tween/Handle.h"

class FadingMessage;
namespace rt::gpu {
class DisplayObjectContainer;
class Image;
class Sprite;
}

// The messages a solitaire table shows over its cards: the fading notice, one at a time, which
// keeps the area it was centred in and is laid out there again when the table is; and the rising
// message, glowing lines that fly up from below the screen and then tell their caller they have
// arrived. It owns both and takes them off the screen when they are replaced, deleted or it goes.
// The table gives it the layer to draw on and the screen's size at each call.
class SolitaireMessages {
public:
    using Area = std::function<rt::gpu::Rectangle()>;

    SolitaireMessages();
    ~SolitaireMessages();
    SolitaireMessages(const SolitaireMessages&) = delete;
    SolitaireMessages& operator=(const SolitaireMessages&) = delete;

    // A notice on layer (none without one), centred in what area gives (the whole screen when empty).
    void showNotice(const std::shared_ptr<rt::gpu::Sprite>& layer, const std::string& text, Area area, double seconds,
                    rt::gpu::Point screen);
    void relayNotice();
    void deleteNotice();
    const FadingMessage* notice() const { return _notice.get(); }

    // A message that draws to nothing (no lines, no glyphs) is traced and arrived is called at
    // once, so the caller's wait always ends.
    void showRising(const std::vector<std::string>& lines, const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent,
                    double targetY, rt::gpu::Point screen, std::function<void()> arrived);
    // The lines drawn again, where they stand, at the text size and width of the screen as it is now.
    void relayRising(rt::gpu::Point screen);
    void deleteRising();
    const std::shared_ptr<rt::gpu::Image>& risingImage() const { return _risingImage; }

private:
    std::unique_ptr<FadingMessage> _notice;
    Area _noticeArea;
    std::shared_ptr<rt::gpu::Image> _risingImage;
    std::vector<std::string> _risingLines;   // what _risingImage shows, to draw it again
    rt::tween::Handle _risingTween;
};
