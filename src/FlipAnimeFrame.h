#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rt/app/Application.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/net/RequestHandle.h"

class FlipAnime;
namespace rt::gpu {
class Texture;
}

// One frame of a flip-book: a picture with its display time and offset. The picture is the
// frame's own when it loaded it, else it belongs to whoever handed it over.
class FlipAnimeFrame {
public:
    using Bitmap = std::shared_ptr<rt::draw::BitmapData>;
    using Texture = std::shared_ptr<rt::gpu::Texture>;
    // Where named pictures come from; unset, every named load fails.
    static inline std::function<Bitmap(const std::string& name)> pictureSource;
    static constexpr int LOAD_DELAY_MS = 50;

    explicit FlipAnimeFrame(FlipAnime* owner) : _owner(owner) {}
    ~FlipAnimeFrame();
    FlipAnimeFrame(const FlipAnimeFrame&) = delete;
    FlipAnimeFrame& operator=(const FlipAnimeFrame&) = delete;

    // Loads the named picture 50 ms from now; a picture that cannot be found raises "cannot
    // load " and the name from the timer, and the frame stays loading.
    void loadFromFile(const std::string& name);
    // Fetches a PNG or JPEG picture from a web address (http or https only) and goes on as a
    // named picture that was found. A failed fetch, a picture that cannot be decoded or an
    // address of another kind traces "can not load a picture[" + url + "]" and fails the load as a
    // missing named picture does.
    void loadFromUrl(const std::string& url);
    void finalize();

    FlipAnime* owner() const { return _owner; }
    int index() const;
    bool loading() const { return _loading; }
    int width() const { return bitmapData ? bitmapData->width() : 0; }
    int height() const { return bitmapData ? bitmapData->height() : 0; }
    const Bitmap& bitmapDataHFlip();
    const Texture& textureHFlip();
    // Takes a bitmap and a texture made from it.
    void takeBitmap(Bitmap bitmap, bool own);

    Bitmap bitmapData;
    int32_t delay = 0;
    int32_t x = 0;
    int32_t y = 0;
    Texture texture;
    std::function<void(FlipAnimeFrame&)> onFileLoaded = [](FlipAnimeFrame&) {};

private:
    void pictureArrived(const Bitmap& picture);
    void loaded();

    FlipAnime* _owner;
    bool _loading = false;
    bool _ownPicture = false;
    std::optional<std::string> _name;
    Bitmap _bitmapHFlip;
    Texture _textureHFlip;
    rt::app::Subscription _timer;
    rt::net::RequestHandle _request;
    rt::gpu::EventDispatcher::ListenerPtr _regionsListener;
};
