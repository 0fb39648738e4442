#pragma once
#include <memory>
#include <string>

#include "rt/codec/Bytes.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/net/RequestHandle.h"

namespace rt::net {
struct HttpFault;
struct HttpResponse;
}

// Loads a file or URL as bytes and reports "loaded", or on failure throws "Can not load file: "
// with the name (the default) or reports "error". The bytes are read little-endian, as the item
// and animation data are written. A stream released while loading is never called back.
class SimpleStream {
public:
    SimpleStream() = default;
    SimpleStream(const SimpleStream&) = delete;
    SimpleStream& operator=(const SimpleStream&) = delete;

    // Returns at once; the result comes from the shared HTTP client's poll. A plain name is a
    // path (relative to the working folder); anything with "://" is an address.
    void loadFromFile(const std::string& name);

    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener);
    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::Listener fn);
    void removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener);
    bool hasEventListener(const std::string& type) const;

    rt::codec::Bytes bytes;
    bool loading = false;
    bool raiseException = true;

private:
    void onLoaded(const rt::net::HttpResponse& response);
    void onError(const rt::net::HttpFault& fault);
    void dispatch(const std::string& type);

    // Shared, so a listener that releases the stream does not pull the dispatcher from under it.
    std::shared_ptr<rt::gpu::EventDispatcher> _eventDispatcher = std::make_shared<rt::gpu::EventDispatcher>();
    std::string _filename;
    rt::net::RequestHandle _request;
};
