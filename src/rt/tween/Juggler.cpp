/*
 * Keeps a shared list of running animations and passes them elapsed time. Removal just nulls
 * entries, and compact() erases them together with finished ones once no advance() is running, so
 * callbacks can change the list during the walk.
 */
#include "rt/tween/Juggler.h"

#include <algorithm>

namespace rt::tween {
namespace {
bool globalPause = false;
}

Juggler& Juggler::main()
{
    static Juggler juggler;
    return juggler;
}

void Juggler::setPaused(bool paused) { globalPause = paused; }
bool Juggler::paused() { return globalPause; }

// The caller must keep the handle, since destroying it stops the animation. An animation already
// running here is not listed twice, but still gets another handle.
Handle Juggler::add(std::shared_ptr<Animatable> animation)
{
    Handle handle(animation);
    if (animation && !contains(animation)) _animations.push_back(std::move(animation));
    return handle;
}

void Juggler::remove(const std::shared_ptr<Animatable>& animation)
{
    std::replace(_animations.begin(), _animations.end(), animation, std::shared_ptr<Animatable>());
    compact();
}

void Juggler::removeTweens(const std::shared_ptr<const void>& target)
{
    for (auto& animation : _animations)
        if (animation && animation->animates(target)) animation.reset();
    compact();
}

bool Juggler::contains(const std::shared_ptr<Animatable>& animation) const
{
    return animation && !animation->finished()
        && std::find(_animations.begin(), _animations.end(), animation) != _animations.end();
}

bool Juggler::empty() const
{
    return std::none_of(_animations.begin(), _animations.end(),
                        [](const auto& animation) { return animation && !animation->finished(); });
}

void Juggler::advance(double seconds)
{
    if (globalPause) return;
    // A count rather than a flag, so an advance() nested in a callback does not compact the list
    // under the outer walk.
    ++_advancing;
    // Indexes, not iterators: callbacks may append to the list while we walk it.
    const std::size_t count = _animations.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto animation = _animations[i];   // kept alive through its own callbacks
        if (animation && !animation->finished()) animation->advanceTime(seconds);
    }
    --_advancing;
    compact();
}

void Juggler::purge()
{
    std::fill(_animations.begin(), _animations.end(), nullptr);
    compact();
}

void Juggler::compact()
{
    // Erasing now would shift entries under the indexes of advance(), which compacts when it ends.
    if (_advancing > 0) return;
    std::erase_if(_animations, [](const auto& animation) { return !animation || animation->finished(); });
}

}
