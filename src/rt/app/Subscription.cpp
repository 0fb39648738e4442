#include "rt/app/Application.h"

namespace rt::app {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        _cancel = std::move(other._cancel);
        other._cancel = nullptr;
    }
    return *this;
}

void Subscription::cancel() {
    // Cleared before the call, so a cancel that destroys this Subscription's owner is not re-entered.
    auto cancel = std::move(_cancel);
    _cancel = nullptr;
    if (cancel) cancel();
}

}
