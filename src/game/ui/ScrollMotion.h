#pragma once
#include <cstdint>

// The scroll rule of the kit's scrolling views: the content follows the finger, meets a rubber
// band past either edge, coasts with damping after release and springs back inside its limits.
// Touches only record the finger; the content moves in step, once per frame.
class ScrollMotion {
public:
    // now: the millisecond clock, the time of the step before the first.
    explicit ScrollMotion(int64_t now);

    // A drag begins at the finger's stage y and stops any coasting.
    void press(double fingerY);
    void move(double fingerY);
    // The drag ends; the speed of the last step carries the content on.
    void release();

    // One step at time now: the content's new offset (0 = its top at the viewport's top, negative
    // = scrolled down). Frames of 25 ms or less count as one step, longer ones damp harder. Content
    // that fits the viewport keeps its offset. edge is the rubber-band distance.
    double step(double offset, double viewport, double content, double edge, int64_t now);

    bool dragging() const { return _dragging; }
    double velocity() const { return _velocity; }   // pixels per step

private:
    double dragStep(double offset, double lowest, double edge);
    double coastStep(double y, double lowest, double k) const;

    bool _dragging = false;
    double _velocity = 0;
    double _fingerY = 0;
    double _previousFingerY = 0;
    int64_t _lastStepTime;
};
