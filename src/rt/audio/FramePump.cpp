/*
 * Passes each enter-frame's elapsed time to a mixer, which must outlive the subscription.
 */
#include "rt/audio/FramePump.h"

#include "rt/audio/Mixer.h"

namespace rt::audio {

FramePump::FramePump(app::Application& application, Mixer& mixer)
    : _frame(application.onEnterFrame([&mixer](int elapsedMs) { mixer.pump(elapsedMs); })) {}

}
