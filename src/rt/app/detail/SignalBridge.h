#pragma once
#include <csignal>

namespace rt::app::detail {

// Turns SIGTERM, SIGINT and SIGHUP (the terminal or session that started the game went away)
// into a flag that the frame loop takes on the main thread; the
// handler itself does nothing else, as little else is safe there.
class SignalBridge {
public:
    SignalBridge();    // installs the handlers
    ~SignalBridge();   // puts the previous handlers back
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    bool take();       // true once after one or more signals arrived

private:
    static void onSignal(int);
    static volatile std::sig_atomic_t s_raised;

    struct sigaction _previousTerm {};
    struct sigaction _previousInt {};
    struct sigaction _previousHup {};
};

}
