#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/Rectangle.h"
#include "rt/tween/Handle.h"

namespace rt::gpu {
class DisplayObjectContainer;
class Quad;
class Sprite;
class TextField;
}

// A short notice over the table: white lines on a black bar, faded in to 0.8, held, and faded out,
// after which it takes itself off the screen. It never holds the step machine.
class FadingMessage {
public:
    static constexpr double SHOWN_ALPHA = 0.8;
    static constexpr double FADE_SECONDS = 0.3;
    static constexpr double LINE_PITCH = 1.4;      // line boxes are 2 sizes high, 1.4 sizes apart

    // The lines of the text and how wide each is in half-width units (a character outside ASCII
    // counts two).
    static std::vector<std::string> splitLines(const std::string& text);
    static int halfWidthUnits(const std::string& line);
    // The font size that lets the widest line fill 80 % of the width, held to the height's share
    // of each line. Lines with no characters leave the height alone to decide.
    static double fontSize(const std::vector<std::string>& lines, double width, double height);

    FadingMessage(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& layer, const std::string& text,
                  const rt::gpu::Rectangle& rect, double seconds, const std::string& fontFace);
    ~FadingMessage();                              // stops the fade and takes the box away
    // Lays the bar and its lines out again in rect, as after a resize; the fade goes on.
    void layOut(const rt::gpu::Rectangle& rect);
    FadingMessage(const FadingMessage&) = delete;
    FadingMessage& operator=(const FadingMessage&) = delete;

    bool finished() const { return !_messageBase; }
    const std::shared_ptr<rt::gpu::Sprite>& base() const { return _messageBase; }
    const std::shared_ptr<rt::gpu::Quad>& quad() const { return _messageQuad; }
    const std::vector<std::shared_ptr<rt::gpu::TextField>>& texts() const { return _messageTexts; }

private:
    void remove();
    void removeParts();

    std::vector<std::string> _lines;
    std::string _fontFace;
    std::shared_ptr<rt::gpu::Sprite> _messageBase;
    std::shared_ptr<rt::gpu::Quad> _messageQuad;
    std::vector<std::shared_ptr<rt::gpu::TextField>> _messageTexts;
    rt::tween::Handle _messageTween;
};
