/*
 * Builds a sprite's background from an XML description and keeps a registry of the flip-books it
 * loads pictures with. createBG() and createBGFromUrl() add a record for the sprite, then build()
 * draws the fills at once and starts the images and tiles, which are counted as pending. As each
 * finishes loading it is placed and pendingDown() is called; the last one orders the parts by
 * priority and releases the record. Registry and records are static lists shared by all callers,
 * and a record holds its sprite only weakly.
 */
#include "FlipAnimeFactory.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/gpu/Image.h"
#include "rt/gpu/Texture.h"
#include "rt/xml/Document.h"
#include "rt/xml/TextNumber.h"
#include "rt/app/Application.h"
#include "rt/net/HttpClient.h"
#include "rt/web/Browser.h"

namespace {

// Reals by their leading decimal number.
std::optional<double> real(const rt::xml::Element& e, const char* name) {
    auto text = e.attribute(name);
    if (!text) return std::nullopt;
    auto v = rt::xml::TextNumber::leadingNumber(*text);
    // A present but unreadable or infinite value gives 0, not nullopt, so a caller's default
    // serves only for a missing attribute: a width of "abc" reads as 0.
    return v && std::isfinite(*v) ? v : std::optional<double>(0.0);
}

// Integers by their leading decimal digits, or as hexadecimal after "0x".
std::optional<int64_t> integer(const rt::xml::Element& e, const char* name) {
    auto text = e.attribute(name);
    if (!text) return std::nullopt;
    if (text->starts_with("0x") || text->starts_with("0X")) {
        uint64_t v = 0;
        // Takes sixteen digits at most, which just fit 64 bits, then keeps the low 32 bits:
        // 0x1FF00FF00 gives 0xFF00FF00. The result is not negative, so 0xFFFFFFFF is 4294967295
        // and not -1.
        for (size_t i = 2; i < text->size() && i < 18 && std::isxdigit(uint8_t((*text)[i])); ++i)
            v = v * 16 + uint64_t(std::stoi(text->substr(i, 1), nullptr, 16));
        return int64_t(v & 0xFFFFFFFF);
    }
    return rt::xml::TextNumber::leadingInteger(*text).value_or(0);
}

// A picture side from a real size: at least 1, at most the largest picture.
int side(double v) { return int(std::clamp(std::ceil(v), 1.0, double(FlipAnimeFactory::MAX_FILL_SIDE))); }

uint32_t channel(uint32_t from, uint32_t to, int shift, double t) {
    // t must lie in 0 to 1 for the result to stay within its byte: from 0 to 255 at t 0.5 gives
    // 127.5, rounded to 128.
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return uint32_t(std::lround(a + (b - a) * t)) << shift;
}

// A two-colour linear gradient over the rectangle, with rounded corners when ellipse is above 0.
rt::draw::BitmapData gradient(int w, int h, uint32_t c1, uint32_t c2, double a1, double a2, bool vertical, double ellipse) {
    rt::draw::BitmapData out(w, h, true, 0);
    // ellipse is the full width and height of a corner's ellipse. The radii stop at half a side,
    // which also keeps the clamp bounds below in order.
    const double rx = std::min(ellipse / 2, w / 2.0), ry = std::min(ellipse / 2, h / 2.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (ellipse > 0) {
                // Measures from the pixel's centre to the nearest point of the rectangle inside
                // the radii. In a 20 by 20 picture with ellipse 10, pixel (0, 0) gives dx = dy =
                // -0.9 and a sum of 1.62, so it stays transparent; (0, 10) gives 0.81 and is
                // painted.
                const double cx = std::clamp(x + 0.5, rx, w - rx), cy = std::clamp(y + 0.5, ry, h - ry);
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (rx > 0 && ry > 0 && dx * dx + dy * dy > 1) continue;
            }
            // The first pixel gets t 0 and the last t 1; a side of one pixel takes 0, as it would
            // otherwise divide by zero.
            const double t = vertical ? (h > 1 ? double(y) / (h - 1) : 0) : (w > 1 ? double(x) / (w - 1) : 0);
            const double alpha = std::clamp(a1 + (a2 - a1) * t, 0.0, 1.0);
            const uint32_t rgb = channel(c1, c2, 16, t) | channel(c1, c2, 8, t) | channel(c1, c2, 0, t);
            out.setPixel32(x, y, uint32_t(std::lround(alpha * 255)) << 24 | rgb);
        }
    return out;
}

std::shared_ptr<rt::gpu::Image> imageOf(const rt::draw::BitmapData& picture) {
    auto image = std::make_shared<rt::gpu::Image>(rt::gpu::Texture::fromBitmapData(picture));
    image->setTouchable(false);
    return image;
}

}

std::vector<FlipAnimeFactory::Registered>& FlipAnimeFactory::registry() {
    static std::vector<Registered> list;
    return list;
}

std::vector<FlipAnimeFactory::Base>& FlipAnimeFactory::bases() {
    static std::vector<Base> list;
    return list;
}

std::shared_ptr<FlipAnime> FlipAnimeFactory::registerNew(const std::string& name) {
    auto anime = std::make_shared<FlipAnime>();
    anime->setTouchable(false);
    anime->repeated = true;
    // The registry's reference keeps the book alive until remove() or clear().
    registry().push_back({anime, name});
    return anime;
}

std::shared_ptr<FlipAnime> FlipAnimeFactory::addStatic(const std::string& name) {
    auto anime = registerNew(name);
    FlipAnimeFrame& f = anime->add();
    f.delay = 1000;
    f.loadFromFile(name);
    return anime;
}

std::shared_ptr<FlipAnime> FlipAnimeFactory::addAnimation(const rt::xml::Element& element) {
    auto anime = registerNew("");
    for (const rt::xml::Element& child : element.children("frame")) {
        auto source = child.attribute("source");
        if (!source) continue;
        FlipAnimeFrame& f = anime->add();
        // Clamped before the cast: 3000000000 becomes 2147483647 and does not turn negative.
        f.x = int32_t(std::clamp<int64_t>(integer(child, "x").value_or(0), INT32_MIN, INT32_MAX));
        f.y = int32_t(std::clamp<int64_t>(integer(child, "y").value_or(0), INT32_MIN, INT32_MAX));
        f.delay = int32_t(std::clamp<int64_t>(integer(child, "delay").value_or(0), INT32_MIN, INT32_MAX));
        f.loadFromFile(*source);
    }
    return anime;
}

std::shared_ptr<FlipAnime> FlipAnimeFactory::addAnimationFromFile(const std::vector<std::string>& names,
                                                                  const std::vector<rt::gpu::Point>& positions,
                                                                  const std::vector<int32_t>& delays) {
    auto anime = registerNew("");
    for (size_t i = 0; i < names.size(); ++i) {
        FlipAnimeFrame& f = anime->add();
        // names sets the number of frames; where positions or delays is shorter, the frame keeps
        // its own defaults.
        if (i < positions.size()) {
            f.x = int32_t(std::clamp(positions[i].x, -1e9, 1e9));
            f.y = int32_t(std::clamp(positions[i].y, -1e9, 1e9));
        }
        if (i < delays.size()) f.delay = delays[i];
        f.loadFromFile(names[i]);
    }
    return anime;
}

void FlipAnimeFactory::remove(const std::shared_ptr<FlipAnime>& anime) {
    if (!anime) return;
    anime->onFileLoaded = [](FlipAnime&, FlipAnimeFrame&) {};
    anime->finalize();
    std::erase_if(registry(), [&](const Registered& r) { return r.anime == anime; });
}

void FlipAnimeFactory::clear(bool withFree) {
    // The registry is emptied before the books are finalized, so code run by that finds no
    // half-finalized book in it. Without withFree the books are only let go, and one that a sprite
    // holds lives on.
    std::vector<Registered> all = std::move(registry());
    registry().clear();
    if (withFree)
        for (auto& r : all) r.anime->finalize();
    bases().clear();
}

bool FlipAnimeFactory::loading() {
    return std::any_of(registry().begin(), registry().end(), [](const Registered& r) { return r.anime->loading(); });
}

std::shared_ptr<FlipAnime> FlipAnimeFactory::find(const std::string& name) {
    for (const auto& r : registry())
        if (r.name == name) return r.anime;
    return nullptr;
}

FlipAnimeFactory::Base* FlipAnimeFactory::findBase(const rt::gpu::Sprite* key) {
    // The result points into the vector, so it is good only until a record is added or released;
    // callbacks look the base up again by key instead of keeping it.
    for (Base& b : bases())
        if (b.key == key) return &b;
    return nullptr;
}

void FlipAnimeFactory::release(const rt::gpu::Sprite* key) {
    // Forgets the loading record only; what has been added to the sprite stays there.
    std::erase_if(bases(), [key](const Base& b) { return b.key == key; });
}

bool FlipAnimeFactory::isBGLoading(const std::shared_ptr<rt::gpu::Sprite>& base) { return findBase(base.get()); }

void FlipAnimeFactory::createBG(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& name) {
    if (!base) return;
    // The record must exist before build(), which finds the base through it, and must go again on
    // failure, or isBGLoading() would stay true.
    bases().push_back({base, base.get(), {}, 0});
    std::optional<std::string> text = descriptionSource ? descriptionSource(name) : std::nullopt;
    if (!text) {
        release(base.get());
        throw std::runtime_error("cannot load " + name);
    }
    try {
        build(base, *text);
    } catch (...) {
        release(base.get());
        throw;
    }
}

void FlipAnimeFactory::createBGFromUrl(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& url) {
    if (!base) return;
    bases().push_back({base, base.get(), {}, 0});
    const rt::gpu::Sprite* key = base.get();
    // Failures are traced here, not thrown as in createBG(), since they can come after the caller
    // has returned. The raw pointer serves only as a key and is not dereferenced.
    const auto failed = [key](const std::string& error) {
        release(key);
        rt::app::trace(error);
    };
    if (!rt::web::isWebAddress(url)) {
        failed("can not load xml file");
        return;
    }
    std::weak_ptr<rt::gpu::Sprite> target = base;
    auto fetch = std::make_shared<rt::net::RequestHandle>(rt::net::HttpClient::shared().get(
        {url, std::nullopt},
        [key, target, failed](const rt::net::HttpResponse& response) {
            auto sprite = target.lock();
            Base* b = findBase(key);
            if (!sprite || !b) return failed("can not load xml file");
            auto running = std::move(b->fetch);   // the fetch is forgotten; this callback still runs
            try {
                build(sprite, response.text());
            } catch (const std::exception& e) {
                failed(e.what());
            }
        },
        [failed](const rt::net::HttpFault&) { failed("can not load xml file"); }));
    // A callback may already have released the record, so it is looked up again before it takes
    // the handle.
    if (Base* b = findBase(key)) b->fetch = std::move(fetch);
}

void FlipAnimeFactory::build(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& text) {
    const rt::xml::Document doc = rt::xml::Document::parse(text);
    const rt::xml::Element root = doc.root();
    for (const rt::xml::Element& fill : root.children("fill"))
        if (Base* b = findBase(base.get())) addFill(*b, fill);
    const auto images = root.children("image"), tiles = root.children("tile");
    for (const rt::xml::Element& image : images) addImage(base, image);
    for (const rt::xml::Element& tile : tiles) addTile(base, tile);
    // With no picture to wait for, pendingDown() takes the count from 0 to -1 and finishes the
    // background now.
    if (images.empty() && tiles.empty()) pendingDown(base.get());
}

void FlipAnimeFactory::addFill(Base& base, const rt::xml::Element& fill) {
    auto sprite = base.sprite.lock();
    if (!sprite) return;
    const int w = side(real(fill, "width").value_or(1)), h = side(real(fill, "height").value_or(1));
    // color sets both ends and wins over color1 and color2. The mask drops a fourth byte:
    // 0x80FF0000 becomes 0xFF0000, as opacity comes from the alpha attributes.
    const auto one = integer(fill, "color");
    const uint32_t c1 = uint32_t(one.value_or(integer(fill, "color1").value_or(0))) & 0xFFFFFF;
    const uint32_t c2 = uint32_t(one.value_or(integer(fill, "color2").value_or(0))) & 0xFFFFFF;
    const auto alpha = real(fill, "alpha");
    const double a1 = alpha.value_or(real(fill, "alpha1").value_or(1));
    // alpha2 counts only beside alpha1: an alpha2 of 0.2 alone leaves both ends at 1.
    const double a2 = alpha.value_or(real(fill, "alpha1") ? real(fill, "alpha2").value_or(1) : 1);
    const bool vertical = fill.attribute("dir").value_or("") == "vert";
    auto image = imageOf(gradient(w, h, c1, c2, a1, a2, vertical, real(fill, "ellipse").value_or(0)));
    image->setX(real(fill, "x").value_or(0));
    image->setY(real(fill, "y").value_or(0));
    sprite->addChild(image);
    base.entries.push_back({image, int32_t(std::clamp<int64_t>(integer(fill, "priority").value_or(0), INT32_MIN, INT32_MAX))});
}

void FlipAnimeFactory::addImage(const std::shared_ptr<rt::gpu::Sprite>& base, const rt::xml::Element& image) {
    auto source = image.attribute("source");
    auto anime = source ? addStatic(*source) : addAnimation(image);
    Placement at;
    at.x = real(image, "x").value_or(0);
    at.y = real(image, "y").value_or(0);
    at.alpha = real(image, "alpha").value_or(1);
    at.priority = int32_t(std::clamp<int64_t>(integer(image, "priority").value_or(0), INT32_MIN, INT32_MAX));
    const double scale = real(image, "scale").value_or(1);
    // Zero, negative and unreadable scales fall back to 1.
    at.scale = scale > 0 ? scale : 1;
    // The placement travels in data until the picture is loaded. The count goes up before the
    // callbacks are set, so a finished picture has its own count to take down.
    anime->data = at;
    if (Base* b = findBase(base.get())) ++b->pending;
    whenLoaded(anime, base, false);
}

void FlipAnimeFactory::addTile(const std::shared_ptr<rt::gpu::Sprite>& base, const rt::xml::Element& tile) {
    auto anime = addStatic(tile.attribute("source").value_or(""));
    Placement at;
    at.x = real(tile, "x").value_or(0);
    at.y = real(tile, "y").value_or(0);
    at.width = real(tile, "width").value_or(1);
    at.height = real(tile, "height").value_or(1);
    at.alpha = real(tile, "alpha").value_or(1);
    at.priority = int32_t(std::clamp<int64_t>(integer(tile, "priority").value_or(0), INT32_MIN, INT32_MAX));
    anime->data = at;
    if (Base* b = findBase(base.get())) ++b->pending;
    whenLoaded(anime, base, true);
}

void FlipAnimeFactory::whenLoaded(const std::shared_ptr<FlipAnime>& anime, const std::shared_ptr<rt::gpu::Sprite>& base,
                                  bool tiled) {
    const rt::gpu::Sprite* key = base.get();
    std::weak_ptr<rt::gpu::Sprite> weakBase = base;
    // One failed picture ends the whole background: the record goes, what is placed stays, and
    // later pictures find no base.
    anime->onLoadFailed = [key](FlipAnime&) { release(key); };
    anime->onFileLoaded = [key, weakBase, tiled](FlipAnime& book, FlipAnimeFrame&) {
        if (book.loading()) return;
        Base* b = findBase(key);
        auto sprite = weakBase.lock();
        // Pictures for a base that was released or forgotten belong to nothing.
        if (!b || !sprite) return;
        const Placement at = std::any_cast<Placement>(book.data);
        // A one-frame book has nothing to play, so its picture is placed as a plain image; the 1
        // by 1 area makes the loops in placeTiles() run once. A longer book is itself added and
        // played, while a tile uses just its first frame.
        if (tiled || book.length() == 1) {
            Placement one = at;
            if (!tiled) one.width = one.height = 1;
            placeTiles(*b, book, one);
        } else {
            book.setX(at.x);
            book.setY(at.y);
            book.setScaleX(at.scale);
            book.setScaleY(at.scale);
            book.setAlpha(at.alpha);
            sprite->addChild(book.shared_from_this());
            book.play();
            b->entries.push_back({book.shared_from_this(), at.priority});
        }
        pendingDown(key);
    };
}

void FlipAnimeFactory::placeTiles(Base& base, const FlipAnime& anime, const Placement& at) {
    auto sprite = base.sprite.lock();
    const FlipAnimeFrame::Bitmap& picture = anime.length() > 0 ? anime.getFrame(0).bitmapData : nullptr;
    // An empty picture could also give a step of 0, and the loops below would then pile up tiles
    // until MAX_TILES.
    if (!sprite || !picture || picture->empty()) return;
    const double w = picture->width(), h = picture->height();
    int placed = 0;
    // Steps by the unscaled picture size and does not clip: an area 100 wide from x 0 with a
    // picture 40 wide gets tiles at 0, 40 and 80, the last reaching 120 at scale 1. MAX_TILES
    // bounds the total when a small picture meets a huge area.
    for (double ty = at.y; ty < at.y + at.height && placed < MAX_TILES; ty += h)
        for (double tx = at.x; tx < at.x + at.width && placed < MAX_TILES; tx += w) {
            auto image = imageOf(*picture);
            image->setX(tx);
            image->setY(ty);
            image->setScaleX(at.scale);
            image->setScaleY(at.scale);
            image->setAlpha(at.alpha);
            sprite->addChild(image);
            base.entries.push_back({image, at.priority});
            ++placed;
        }
}

void FlipAnimeFactory::pendingDown(const rt::gpu::Sprite* key) {
    Base* b = findBase(key);
    if (!b) return;
    if (--b->pending > 0) return;
    auto sprite = b->sprite.lock();
    // The sort is stable, so equal priorities keep their order of entry: fills first, then
    // pictures in the order they finished loading. Priorities 5, 0, 5 come out as 0, the first 5,
    // the second 5.
    std::stable_sort(b->entries.begin(), b->entries.end(), [](const Entry& l, const Entry& r) { return l.priority < r.priority; });
    int position = 0;
    // Background parts take the child indexes from 0 up, and the sprite's other children come
    // after them. A part that has died or changed parent uses up no index.
    for (const Entry& e : b->entries)
        if (auto object = e.object.lock(); object && sprite && object->parent().get() == sprite.get())
            sprite->setChildIndex(object, std::min(position++, sprite->numChildren() - 1));
    // Comes last, because b and its entries are gone after it.
    release(key);
}
