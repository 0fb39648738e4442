/*
 * Keeps one static list of sounds, each paired with its two load listeners, and searches it by the
 * filename the sound itself records. Adding registers the sound before loading it, so that the
 * event sent during the load finds its item and detaches the listeners. Removing and clearing both
 * take items out of the list first and then finalize them through the same release step.
 */
#include "game/GameSoundFactory.h"

#include <algorithm>

#include "game/GameSound.h"
#include "game/QuorvaneEvent.h"

void GameSoundFactory::prepare(const std::string& url, bool notcut) {
    if (!find(url)) add(url, notcut);
}

std::shared_ptr<GameSound> GameSoundFactory::add(const std::string& url, bool notcut) {
    if (auto found = find(url)) {
        ++found->refCount;
        return found;
    }
    auto sound = std::make_shared<GameSound>();
    sound->notCut = notcut;
    // An uncut sound is also preloaded: its whole range is extracted into memory at load, while a
    // cut one is streamed from the decoder block by block.
    sound->preloaded = notcut;
    sound->refCount = 1;
    GameSound* sender = sound.get();
    Item item{sound, rt::gpu::EventDispatcher::makeListener([sender](rt::gpu::Event&) { onLoaded(sender); }),
              rt::gpu::EventDispatcher::makeListener([](rt::gpu::Event&) { onError(); })};
    sound->addEventListener(QuorvaneEvent::LOADED, item.loaded);
    sound->addEventListener(QuorvaneEvent::ERROR, item.error);
    // Must precede loadEx, because onLoaded looks the sound up in this list.
    _items.push_back(std::move(item));
    // An embedded sound reports "loaded" inside loadEx, so the count dips and comes back here.
    sound->loadEx(url);
    ++_loadingCount;
    return sound;
}

void GameSoundFactory::remove(const std::shared_ptr<GameSound>& p) {
    if (!p || --p->refCount > 0) return;
    auto found = std::find_if(_items.begin(), _items.end(), [&p](const Item& item) { return item.sound == p; });
    if (found == _items.end()) {
        // A user may still hold a sound that clear has already forgotten; finalizing it a second
        // time changes nothing.
        p->finalize();
        return;
    }
    Item item = std::move(*found);
    _items.erase(found);   // forgotten before finalize, whatever its listeners do
    release(item);
}

void GameSoundFactory::clear() {
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items) release(item);
}

std::shared_ptr<GameSound> GameSoundFactory::find(const std::string& url) {
    // loadEx stores the filename before it can throw, so a sound whose load failed is found too.
    auto found = std::find_if(_items.begin(), _items.end(), [&url](const Item& item) { return item.sound->filename == url; });
    return found == _items.end() ? nullptr : found->sound;
}

void GameSoundFactory::onLoaded(GameSound* sound) {
    auto found = std::find_if(_items.begin(), _items.end(), [sound](const Item& item) { return item.sound.get() == sound; });
    if (found != _items.end()) stopListening(*found);
    --_loadingCount;
}

void GameSoundFactory::onError() { --_loadingCount; }

void GameSoundFactory::stopListening(Item& item) {
    if (item.loaded) item.sound->removeEventListener(QuorvaneEvent::LOADED, item.loaded);
    if (item.error) item.sound->removeEventListener(QuorvaneEvent::ERROR, item.error);
    // With both pointers empty, release skips the removal for a sound that has already loaded.
    item.loaded.reset();
    item.error.reset();
}

// A sound that a user still holds must not report to the registry after it was forgotten.
void GameSoundFactory::release(Item& item) {
    stopListening(item);
    item.sound->finalize();
}
