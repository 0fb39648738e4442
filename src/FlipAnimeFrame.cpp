/*
 * Loads one frame's picture, by name after a short timer or from a web address, and turns it into
 * a bitmap, a texture, or both. Both loads end in pictureArrived, which copies the picture and
 * then either makes a texture at once or hands the copy to the owner's shared atlas and waits for
 * its LOADED event. After that the frame's own callback runs, then the owner's. The timer, request
 * and atlas handlers capture the bare frame, so finalize must withdraw them before the frame goes.
 */
#include "FlipAnimeFrame.h"

#include <stdexcept>

#include "FlipAnime.h"
#include "game/QuorvaneEvent.h"
#include "game/TextureRegionList.h"
#include "item/ItemBitmap.h"
#include "rt/draw/ImageCodec.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/net/HttpClient.h"
#include "rt/web/Browser.h"

FlipAnimeFrame::~FlipAnimeFrame() { finalize(); }

int FlipAnimeFrame::index() const { return _owner ? _owner->indexOf(this) : -1; }

void FlipAnimeFrame::loadFromFile(const std::string& name) {
    _loading = true;
    // "cat.png" becomes "/cat.png"; a name that already starts with a slash is kept.
    _name = name.starts_with("/") ? name : "/" + name;
    auto* app = rt::app::Application::current();
    if (!app) return;
    _timer = app->setTimeout(LOAD_DELAY_MS, [this] {
        Bitmap picture = pictureSource ? pictureSource(*_name) : nullptr;
        if (!picture || picture->empty()) {
            // The message is built before the owner's callback, so the throw needs nothing from
            // the frame afterwards.
            const std::string error = "cannot load " + *_name;
            _owner->onLoadFailed(*_owner);
            throw std::runtime_error(error);
        }
        pictureArrived(picture);
    });
}

void FlipAnimeFrame::loadFromUrl(const std::string& url) {
    _loading = true;
    _name = url;
    const auto failed = [this, url] {
        rt::app::trace("can not load a picture[" + url + "]");
        _owner->onLoadFailed(*_owner);
    };
    if (!rt::web::isWebAddress(url)) {
        // A refused address reports the failure to the owner before loadFromUrl returns.
        failed();
        return;
    }
    _request = rt::net::HttpClient::shared().get(
        {url, std::nullopt},
        [this, failed](const rt::net::HttpResponse& response) {
            Bitmap picture;
            try {
                picture = std::make_shared<rt::draw::BitmapData>(rt::draw::ImageCodec::decodeImage(response.bytes));
            } catch (const std::exception&) {
                failed();
                return;
            }
            pictureArrived(picture);
        },
        [failed](const rt::net::HttpFault&) { failed(); });
}

void FlipAnimeFrame::pictureArrived(const Bitmap& picture) {
    _ownPicture = true;
    // loading() turns false here, though with an atlas the texture and the callbacks come only at
    // LOADED.
    _loading = false;
    _name.reset();
    auto copy = std::make_shared<rt::draw::BitmapData>(picture->width(), picture->height(), true, 0);
    copy->copyPixels(*picture, picture->rect(), 0, 0);
    bitmapData = copy;
    if (_owner->useTexture && _owner->textureRegions) {
        // The picture goes into the shared atlas; the frame keeps only its region's texture.
        TextureRegionList& regions = *_owner->textureRegions;
        // Frame 2 of a book with textureName "walk" gets "walk_2", or "_2" when no name is set.
        const std::string region = _owner->textureName.value_or("") + "_" + std::to_string(index());
        regions.addBitmapData(bitmapData, region, _owner->textureEnlarged);
        // From here width() and height() give 0 and no mirrored picture can be made.
        bitmapData = nullptr;
        _ownPicture = false;
        _regionsListener = std::make_shared<rt::gpu::EventDispatcher::Listener>([this, region](rt::gpu::Event&) {
            auto running = std::move(_regionsListener);   // this handler lives until it returns
            _owner->textureRegions->removeEventListener(QuorvaneEvent::LOADED, running);
            if (auto atlas = _owner->textureRegions->textureAtlas) texture = atlas->getTexture(region);
            loaded();
        });
        regions.addEventListener(QuorvaneEvent::LOADED, _regionsListener);
        return;
    }
    if (_owner->useTexture) texture = rt::gpu::Texture::fromBitmapData(*bitmapData);
    loaded();
}

void FlipAnimeFrame::loaded() {
    onFileLoaded(*this);
    _owner->onFileLoaded(*_owner, *this);
}

void FlipAnimeFrame::takeBitmap(Bitmap bitmap, bool own) {
    bitmapData = std::move(bitmap);
    _ownPicture = own;
    // A null or empty bitmap leaves the frame without a texture.
    texture = bitmapData && !bitmapData->empty() ? rt::gpu::Texture::fromBitmapData(*bitmapData) : nullptr;
}

const FlipAnimeFrame::Bitmap& FlipAnimeFrame::bitmapDataHFlip() {
    if (!_bitmapHFlip && bitmapData) _bitmapHFlip = std::make_shared<rt::draw::BitmapData>(ItemBitmap::mirrorImage(*bitmapData));
    return _bitmapHFlip;
}

const FlipAnimeFrame::Texture& FlipAnimeFrame::textureHFlip() {
    // The call to bitmapDataHFlip() fills _bitmapHFlip, which the rest of the condition and the
    // texture read.
    if (!_textureHFlip && bitmapDataHFlip() && !_bitmapHFlip->empty())
        _textureHFlip = rt::gpu::Texture::fromBitmapData(*_bitmapHFlip);
    return _textureHFlip;
}

void FlipAnimeFrame::finalize() {
    _timer.cancel();
    _request.cancel();
    if (_regionsListener && _owner && _owner->textureRegions)
        _owner->textureRegions->removeEventListener(QuorvaneEvent::LOADED, _regionsListener);
    _regionsListener = nullptr;
    texture = nullptr;
    _textureHFlip = nullptr;
    _bitmapHFlip = nullptr;
    // A borrowed picture stays set, as it belongs to whoever handed it over.
    if (_ownPicture) bitmapData = nullptr;
    onFileLoaded = [](FlipAnimeFrame&) {};
}
