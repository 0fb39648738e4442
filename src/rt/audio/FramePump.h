#pragma once
#include "rt/app/Application.h"

namespace rt::audio {

class Mixer;

// Pumps a mixer on every enter-frame of an application, for as long as it is kept.
class FramePump {
public:
    FramePump(app::Application& application, Mixer& mixer);

private:
    app::Subscription _frame;
};

}
