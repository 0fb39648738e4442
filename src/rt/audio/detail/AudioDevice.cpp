#include "rt/audio/detail/AudioDevice.h"

#include "rt/app/Application.h"
#include "rt/audio/Mp3Decoder.h"
#include "rt/audio/detail/OutputQueue.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace rt::audio::detail {

namespace {
void traceNoOutput() { app::trace(std::string("no sound output: ") + SDL_GetError()); }
}

AudioDevice::AudioDevice(OutputQueue& queue) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        traceNoOutput();
        return;
    }
    _subsystem = true;
    // The dummy driver swallows sound at its own pace; time then follows the frames instead.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) return;
    SDL_AudioSpec want{};
    want.freq = Mp3Decoder::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = Mp3Decoder::CHANNELS;
    want.samples = 1024;   // about 23 ms a callback
    want.callback = callback;
    want.userdata = &queue;
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);   // SDL converts if the device differs
    if (_device == 0) {
        traceNoOutput();
        // Leaving the subsystem up would keep its device-watching thread waking for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
        return;
    }
    SDL_PauseAudioDevice(_device, 0);
}

AudioDevice::~AudioDevice() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::playing() const { return _device != 0 && SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_PLAYING; }

void AudioDevice::callback(void* queue, uint8_t* stream, int bytes) {
    auto frames = static_cast<size_t>(bytes) / (sizeof(float) * Mp3Decoder::CHANNELS);
    static_cast<OutputQueue*>(queue)->mix(reinterpret_cast<float*>(stream), frames);
}

}
