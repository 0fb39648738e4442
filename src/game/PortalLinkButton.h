#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "rt/tween/Handle.h"

class QuorvaneButton;
namespace rt::gpu {
class Sprite;
}

// The button that opens the portal's home page in the browser: made once, faded in where it is
// put (the lower right corner unless told otherwise), kept in that corner when the screen changes
// size, and faded out when it goes. It owns the button and its fades.
class PortalLinkButton {
public:
    PortalLinkButton() = default;
    ~PortalLinkButton();
    PortalLinkButton(const PortalLinkButton&) = delete;
    PortalLinkButton& operator=(const PortalLinkButton&) = delete;

    const std::shared_ptr<QuorvaneButton>& create(const std::shared_ptr<rt::gpu::Sprite>& parent, std::optional<double> dx,
                                                  std::optional<double> dy, double fadeSeconds);
    void remove(double fadeSeconds);
    // At once, with no fade, out of the overlay's top controls (the list going away).
    void release();
    void placeInCorner();
    const std::shared_ptr<QuorvaneButton>& button() const { return _button; }

private:
    std::shared_ptr<QuorvaneButton> _button;
    std::vector<rt::tween::Handle> _fades;   // each ends by itself when its button goes
};
