#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "rt/tween/Animatable.h"

namespace rt::tween {

// Animations run together as one, with one completion: the base of Sequence and Parallel.
class Group : public Animatable {
public:
    Group& add(std::shared_ptr<Animatable> child);
    Group& onComplete(std::function<void()> fn);

    bool isComplete() const override { return _complete; }
    bool animates(const std::shared_ptr<const void>& target) const override;   // any child does

protected:
    // Marks the group complete and runs its callback; returns the time left over.
    double complete(double left);

    std::vector<std::shared_ptr<Animatable>> _children;

private:
    std::function<void()> _onComplete;
    bool _complete = false;
};

}
