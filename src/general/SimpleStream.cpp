/*
 * Turns a name into an address, starts an asynchronous GET and passes its outcome on to the
 * stream's listeners. The callbacks capture this, so the request handle kept in the stream must
 * not outlive it. State is settled before each event goes out, so a listener finds loading already
 * false.
 */
#include "general/SimpleStream.h"

#include <filesystem>
#include <stdexcept>

#include "game/QuorvaneEvent.h"
#include "general/Module.h"
#include "rt/fs/FileUrl.h"
#include "rt/net/HttpClient.h"

namespace {

std::string addressOf(const std::string& name) {
    if (name.find("://") != std::string::npos) return name;
    // A file URL needs a full path, so a relative name is resolved against the working folder at
    // the time of the call.
    return rt::fs::FileUrl::fromPath(std::filesystem::absolute(name));
}

}

void SimpleStream::loadFromFile(const std::string& name) {
    loading = true;
    _filename = name;
    rt::net::HttpRequest request{addressOf(Module::fixUrl(name)), std::nullopt};
    // The handle is ours: releasing the stream cancels the request and its callbacks.
    _request = rt::net::HttpClient::shared().get(
        std::move(request), [this](const rt::net::HttpResponse& r) { onLoaded(r); },
        [this](const rt::net::HttpFault& f) { onError(f); });
}

void SimpleStream::onLoaded(const rt::net::HttpResponse& response) {
    bytes = response.bytes;
    loading = false;
    dispatch(QuorvaneEvent::LOADED);
}

void SimpleStream::onError(const rt::net::HttpFault&) {
    loading = false;
    // Thrown from the fault callback, not from loadFromFile; no error event is sent in this case.
    if (raiseException) throw std::runtime_error("Can not load file: " + _filename);
    dispatch(QuorvaneEvent::ERROR);
}

void SimpleStream::dispatch(const std::string& type) {
    QuorvaneEvent event(this, type);
    auto dispatcher = _eventDispatcher;
    // No member is touched after this call, because a listener may have released the stream.
    dispatcher->dispatchEvent(event);
}

rt::gpu::EventDispatcher::ListenerPtr SimpleStream::addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener) {
    return _eventDispatcher->addEventListener(type, std::move(listener));
}

rt::gpu::EventDispatcher::ListenerPtr SimpleStream::addEventListener(const std::string& type, rt::gpu::EventDispatcher::Listener fn) {
    return _eventDispatcher->addEventListener(type, std::move(fn));
}

void SimpleStream::removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener) {
    _eventDispatcher->removeEventListener(type, listener);
}

bool SimpleStream::hasEventListener(const std::string& type) const { return _eventDispatcher->hasEventListener(type); }
