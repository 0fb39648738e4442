#include "rt/audio/detail/OutputQueue.h"

#include <algorithm>
#include <utility>

namespace rt::audio::detail {

OutputQueue::OutputQueue() : _list(std::make_unique<const VoiceList>()), _published(_list.get()) {}

OutputQueue::~OutputQueue() = default;

VoiceRing* OutputQueue::open(float volume) {
    _voices.push_back(std::make_unique<VoiceRing>(volume));
    VoiceRing* voice = _voices.back().get();
    publish(nullptr);
    return voice;
}

void OutputQueue::close(VoiceRing* voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const auto& v) { return v.get() == voice; });
    if (it == _voices.end()) return;
    std::unique_ptr<VoiceRing> closed = std::move(*it);
    _voices.erase(it);
    publish(std::move(closed));
}

// The sequentially consistent order of the swap and the count read below against the callback's
// count increment and list read means: a mix that started after the count was read sees the new
// list; every other one is among the mixes counted, and the old list waits for them to finish.
void OutputQueue::publish(std::unique_ptr<VoiceRing> closed) {
    auto list = std::make_unique<VoiceList>();
    list->reserve(_voices.size());
    for (const auto& v : _voices) list->push_back(v.get());
    std::unique_ptr<const VoiceList> previous = std::exchange(_list, std::move(list));
    _published.store(_list.get());
    _retired.push_back({_mixesStarted.load(), std::move(previous), std::move(closed)});
    reclaim();
}

void OutputQueue::reclaim() {
    const uint64_t finished = _mixesFinished.load();
    std::erase_if(_retired, [finished](const Retired& r) { return r.mixesStarted <= finished; });
}

void OutputQueue::mix(float* out, size_t frames) {
    _mixesStarted.fetch_add(1);
    std::fill(out, out + frames * 2, 0.0f);
    for (VoiceRing* voice : *_published.load()) voice->mixInto(out, frames);
    // Several loud voices add up past full scale; clip rather than let the output wrap or distort.
    std::for_each(out, out + frames * 2, [](float& s) { s = std::clamp(s, -1.0f, 1.0f); });
    _mixesFinished.fetch_add(1);
}

}
