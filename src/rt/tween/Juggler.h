#pragma once
#include <memory>
#include <vector>

#include "rt/tween/Animatable.h"
#include "rt/tween/Handle.h"

namespace rt::tween {

// Hands elapsed time to its animations, in the order they were added. Animations may be added,
// removed or stopped from inside their own callbacks: one added during advance() gets its first
// time on the next call, one removed or stopped gets none after that. Completed and stopped
// animations are dropped.
class Juggler {
public:
    // The juggler that the scene graph advances once per frame.
    static Juggler& main();

    // The global pause: while it is on, no juggler passes any time on.
    static void setPaused(bool paused);
    static bool paused();

    [[nodiscard]] Handle add(std::shared_ptr<Animatable> animation);
    void remove(const std::shared_ptr<Animatable>& animation);     // leaves values where they stand
    void removeTweens(const std::shared_ptr<const void>& target);  // every animation writing to target
    bool contains(const std::shared_ptr<Animatable>& animation) const;
    bool empty() const;
    void advance(double seconds);
    void purge();                                                  // removes everything

private:
    void compact();

    std::vector<std::shared_ptr<Animatable>> _animations;   // removed entries are null until compacted
    int _advancing = 0;
};

}
