#pragma once
#include <cstdint>

namespace rt::audio::detail {

class OutputQueue;

// The machine's sound output at 44,100 Hz stereo float, fed from an OutputQueue by SDL's audio
// thread. Where no device can be opened, or SDL's dummy driver is chosen, it stays silent and
// says so: the mixer then lets time pass by itself. Making one never fails.
class AudioDevice {
public:
    explicit AudioDevice(OutputQueue& queue);
    ~AudioDevice();   // stops the callback before the queue can go away
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False too once SDL has been shut down under the device, so time falls back to the frames.
    bool playing() const;

private:
    static void callback(void* queue, uint8_t* stream, int bytes);

    uint32_t _device = 0;
    bool _subsystem = false;
};

}
