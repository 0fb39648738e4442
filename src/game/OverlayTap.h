#pragma once
#include <functional>

#include "rt/gpu/EventDispatcher.h"

// A panel's tap handler on the overlay layer: it turns the layer's full-size touch catcher on,
// then listens, and calls back once for each touch that ends on something touchable there.
// Detaching takes the handler off before the catcher goes, since the layer hands its
// listeners to the catcher while the catcher exists.
class OverlayTap {
public:
    OverlayTap() = default;
    ~OverlayTap();
    OverlayTap(const OverlayTap&) = delete;
    OverlayTap& operator=(const OverlayTap&) = delete;

    void attach(std::function<void()> onTap);
    void detach();
    bool attached() const { return static_cast<bool>(_listener); }

private:
    void onTouch(rt::gpu::Event& event);

    std::function<void()> _onTap;
    rt::gpu::EventDispatcher::ListenerPtr _listener;
    bool _catcherOn = false;   // we turned the catcher on, so we turn it off
};
