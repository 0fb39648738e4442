/*
 * Latches three termination signals into one static flag, which take() polls and clears, so
 * several signals between two polls count as one.
 */
#include "rt/app/detail/SignalBridge.h"

namespace rt::app::detail {

volatile std::sig_atomic_t SignalBridge::s_raised = 0;

SignalBridge::SignalBridge() {
    // Cleared before the handlers go in, so a signal left over from an earlier instance is not
    // reported here.
    s_raised = 0;
    struct sigaction action {};
    action.sa_handler = &SignalBridge::onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &_previousTerm);
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGHUP, &action, &_previousHup);
}

SignalBridge::~SignalBridge() {
    sigaction(SIGTERM, &_previousTerm, nullptr);
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGHUP, &_previousHup, nullptr);
}

bool SignalBridge::take() {
    if (!s_raised) return false;
    s_raised = 0;
    return true;
}

void SignalBridge::onSignal(int) {
    s_raised = 1;
}

}
