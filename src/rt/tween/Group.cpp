/*
 * Holds the children and the completion state that Group's subclasses share; null children are
 * dropped on entry because later calls use them unchecked.
 */
#include "rt/tween/Group.h"

#include <algorithm>

namespace rt::tween {

Group& Group::add(std::shared_ptr<Animatable> child)
{
    if (child) _children.push_back(std::move(child));
    return *this;
}

Group& Group::onComplete(std::function<void()> fn)
{
    _onComplete = std::move(fn);
    return *this;
}

bool Group::animates(const std::shared_ptr<const void>& target) const
{
    return std::any_of(_children.begin(), _children.end(),
                       [&](const auto& child) { return child->animates(target); });
}

// The flag is set first, so the callback already sees the group as complete.
double Group::complete(double left)
{
    _complete = true;
    if (_onComplete) _onComplete();
    return left;
}

}
