#include "game/GameSound.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "game/QuorvaneEvent.h"
#include "rt/audio/SoundChannel.h"
#include "rt/fs/AssetFolder.h"

namespace {

// Each embedded file is decoded once for the run; every sound reads it through its own cursor.
std::unique_ptr<rt::audio::Mp3Decoder> embeddedSound(const std::string& name) {
    static std::map<std::filesystem::path, rt::audio::Mp3Decoder> decoded;
    const auto path = rt::fs::AssetFolder::file(name);
    auto found = decoded.find(path);
    if (found == decoded.end()) {
        try {
            found = decoded.emplace(path, rt::audio::Mp3Decoder::fromFile(path)).first;
        } catch (const std::runtime_error& error) {
            throw std::runtime_error("cannot load " + name + " (" + error.what() + ")");
        }
    }
    return std::make_unique<rt::audio::Mp3Decoder>(found->second.cursor());
}

}

GameSound::~GameSound() { finalize(); }

void GameSound::finalize() {
    if (channel) {
        channel->stop();
        channel.reset();
        transform.reset();
    }
    _output.reset();   // a channel still draining its queue asks nothing more of this sound
    _source.reset();
    _samples = {};
    // Not ready until loaded again, so a play of a finalized sound cannot reach a missing source.
    _startPosition = -1;
}

void GameSound::loadEx(const std::string& aname) {
    finalize();
    filename = aname;
    _samplesPosition = 0;
    _output = std::make_unique<rt::audio::SampleSound>([this](rt::audio::SampleDataEvent& event) { onSampleData(event); });
    if (aname != CLICK_NAME) throw std::runtime_error("cannot load " + aname);
    _source = embeddedSound(aname);

    // The decoder counted every frame in its own full pass; counting again block by block would
    // only repeat that pass.
    _endPosition = _source->length();
    _startPosition = notCut ? 0 : CUT_HEAD;
    if (!notCut) _endPosition -= CUT_TAIL;
    _readPosition = _startPosition;

    if (playing) playEx(_startTime, _loops);
    if (preloaded && _samples.empty()) preload();

    QuorvaneEvent loaded(this, QuorvaneEvent::LOADED);
    dispatchEvent(loaded);
}

void GameSound::preload() {
    _samples.reserve(static_cast<size_t>(rangeFrames()) * FLOATS_PER_FRAME);
    if (rangeFrames() > 0) _source->extract(_samples, static_cast<size_t>(rangeFrames()), _startPosition);
    _samplesPosition = 0;
}

void GameSound::playEx(double stTime, int loops) {
    _loops = loops;
    playing = true;
    _startTime = stTime;
    _samplesPosition = 0;
    if (ready()) startChannel();
}

// The output plays generated frames from their first one, so the start time has no effect on
// them (every caller passes 0), and the loops are counted by the sample requests.
void GameSound::startChannel() {
    _readPosition = _startPosition;
    transform = _volume;
    // Only one channel at a time: the one held in `channel` is the one stopEx can reach.
    if (channel) channel->stop();
    channel = _output->play(*transform);
}

void GameSound::stopEx() {
    if (channel) channel->stop();
    playing = false;
}

void GameSound::setVolume(double value) {
    _volume = value;
    if (transform) transform = value;
    if (channel) channel->setVolume(value);
}

void GameSound::onSampleData(rt::audio::SampleDataEvent& event) {
    if (!ready()) return;
    if (preloaded)
        handPreloaded(event.data());
    else
        handStreamed(event.data());
}

bool GameSound::nextPass() {
    if (_loops == 0) return false;
    if (_loops > 0) --_loops;
    return true;
}

void GameSound::handStreamed(std::vector<float>& out) {
    const size_t block = READLEN;
    size_t filled = 0;
    while (filled < block) {
        const auto left = static_cast<size_t>(std::max<int64_t>(0, _endPosition - _readPosition));
        const size_t want = std::min(left, block - filled);
        const size_t got = want > 0 ? _source->extract(out, want, _readPosition) : 0;
        filled += got;
        _readPosition += static_cast<int64_t>(got);
        if (filled >= block) break;
        // A source that yields less than its counted frames must not spin here forever.
        if (rangeFrames() == 0 || got < want || !nextPass()) break;
        _readPosition = _startPosition;
    }
}

void GameSound::handPreloaded(std::vector<float>& out) {
    if (_samples.empty()) return;
    const size_t block = BYTEREADLEN / (FLOATS_PER_FRAME * sizeof(float));
    const size_t frames = _samples.size() / FLOATS_PER_FRAME;
    size_t filled = 0;
    while (filled < block) {
        const size_t n = std::min(block - filled, frames - std::min(_samplesPosition, frames));
        const auto from = _samples.begin() + static_cast<std::ptrdiff_t>(_samplesPosition * FLOATS_PER_FRAME);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(n * FLOATS_PER_FRAME));
        filled += n;
        _samplesPosition += n;
        if (filled >= block || !nextPass()) break;
        _samplesPosition = 0;
    }
}
