/*
 * Builds a tile from a white square, a title and a downloaded picture, and reports when the
 * picture has arrived or failed. load clears the old content, shows the square and title at once
 * and then starts the request; success passes through showPicture, and both outcomes end in
 * finishLoading, which calls onChanged before onLoaded. Delayed callbacks hold weak pointers, so
 * they do nothing once the tile is gone. The parts are laid out around (0, 0), which makes the
 * zoom grow from the centre.
 */
#include "game/RecommendView.h"

#include "game/GameScreen.h"
#include "rt/app/Application.h"
#include "rt/draw/ImageCodec.h"
#include "rt/draw/TextFormat.h"
#include "rt/net/HttpClient.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/web/Browser.h"

namespace {

constexpr double HALF = RecommendView::SQUARE_SIDE / 2;

// The title's first n code points.
std::string prefix(const std::string& text, size_t n) {
    // In UTF-8 the bytes of the form 10xxxxxx continue a character, so the cut is made only before
    // a byte that starts one. For "aéb" and n = 2 the loop passes both bytes of é and stops at
    // index 3. If n exceeds the length, the whole text is returned.
    size_t i = 0;
    for (; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n == 0) break;
        --n;
    }
    return text.substr(0, i);
}

// Uses the same byte test as prefix, so a count from here is a valid n there: "aéb" has four bytes
// but counts as 3.
size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}

RecommendView::~RecommendView() {
    _zoomTween.cancel();
    _request.cancel();
}

void RecommendView::load(int id, const std::string& title, const std::string& url, const std::string& image) {
    // Cancels the previous request first, so that a late reply cannot put the old picture into the
    // new tile.
    dispose();
    _id = id;
    _title = title;
    _url = url;
    _imageAddress = image;
    _square = std::make_shared<rt::draw::Shape>();
    _square->graphics().beginFill(0xFFFFFF);
    _square->graphics().drawRect(-HALF, -HALF, SQUARE_SIDE, SQUARE_SIDE);
    _square->graphics().endFill();
    addChild(_square);
    buildTitle();
    // The tile must be owned by a shared pointer; otherwise this is empty and the callbacks below
    // do nothing.
    std::weak_ptr<RecommendView> self = weak_from_this();
    if (!rt::web::isWebAddress(image)) {
        // Nothing but the web is asked for the picture, so a reply cannot reach local files. It
        // fails as a download would, later: the grid counts all its tiles in first.
        rt::app::trace("recommend picture is not a web address");
        if (auto* app = rt::app::Application::current()) {
            _failLater = app->setTimeout(0, [self] {
                if (auto tile = self.lock()) tile->finishLoading();
            });
        } else {
            // Without a running application onLoaded is called before load returns, so it has to
            // be set beforehand.
            finishLoading();
        }
        return;
    }
    _request = rt::net::HttpClient::shared().get(
        {image, std::nullopt},
        [self](const rt::net::HttpResponse& response) {
            if (auto tile = self.lock()) tile->showPicture(response.bytes);
        },
        [self](const rt::net::HttpFault& fault) {
            rt::app::trace("recommend picture failed: " + fault.message);
            if (auto tile = self.lock()) tile->finishLoading();
        });
}

std::shared_ptr<rt::draw::TextField> RecommendView::label(double size, const std::string& text) {
    auto field = std::make_shared<rt::draw::TextField>();
    rt::draw::TextFormat format;
    format.font = GameScreen::fontFace;
    format.size = size;
    format.color = 0xFFFFFF;
    format.bold = true;
    field->setDefaultTextFormat(format);
    field->setBackground(true);
    field->setBackgroundColor(0x000000);
    field->setSelectable(false);
    // The field follows the size of its text, which is what lets buildTitle measure the title by
    // the field's width.
    field->setAutoSize(rt::draw::TextField::AutoSize::Left);
    field->setText(text);
    return field;
}

// The cut always ends: each pass is one character shorter, and an empty cut is the last one.
void RecommendView::buildTitle() {
    _titleField = label(12, _title);
    // Each pass cuts the full title again and measures it with the ellipsis included, so the final
    // text fits together with its ending. A title of 30 characters that is too wide is next tried
    // with 29.
    for (size_t n = codePoints(_title); _titleField->width() > SQUARE_SIDE && n > 0;) {
        --n;
        _titleField->setText(prefix(_title, n) + ELLIPSIS);
    }
    _titleField->setX(-_titleField->width() / 2);
    _titleField->setY(HALF - 2 - _titleField->height());
    addChild(_titleField);
}

void RecommendView::showPicture(const std::vector<uint8_t>& bytes) {
    _request.cancel();
    try {
        // The decoder refuses pictures too large to hold, as it does any data that is no picture.
        rt::draw::BitmapData bitmap = rt::draw::ImageCodec::decodeImage(bytes);
        // The picture is drawn at its own size, centred by using the same offset for the fill and
        // the rectangle. If decoding throws, the square and title remain and loading still
        // finishes.
        _picture = std::make_shared<rt::draw::Shape>();
        _picture->graphics().beginBitmapFill(bitmap, rt::draw::Matrix::translation(-bitmap.width() / 2.0, -bitmap.height() / 2.0),
                                             false, true);
        _picture->graphics().drawRect(-bitmap.width() / 2.0, -bitmap.height() / 2.0, bitmap.width(), bitmap.height());
        _picture->graphics().endFill();
        addChild(_picture);
        // The title stays readable over the picture.
        addChild(_titleField);
    } catch (const std::exception& error) {
        rt::app::trace(std::string("recommend picture not shown: ") + error.what());
    }
    finishLoading();
}

void RecommendView::finishLoading() {
    _request.cancel();
    _failLater.cancel();
    changed();
    if (onLoaded) {
        // Calls a copy, because the listener may replace or clear onLoaded, which would destroy
        // the function while it runs.
        auto report = onLoaded;
        report(*this);
    }
}

void RecommendView::changed() {
    if (onChanged) onChanged();
}

void RecommendView::setZoomed(bool value) {
    // Repeating the current state leaves a running zoom undisturbed.
    if (value == _zoomed) return;
    _zoomed = value;
    // The old tween must stop first, or two tweens would set the scale at the same time.
    _zoomTween.cancel();
    auto tween = rt::tween::Tween::create(shared_from_this(), 0.3, rt::tween::Easing::OutBack);
    tween->scaleTo(value ? ZOOMED_SCALE : 1);
    std::weak_ptr<RecommendView> self = weak_from_this();
    tween->onUpdate([self] {
        if (auto tile = self.lock()) tile->changed();
    });
    _zoomTween = rt::tween::Juggler::main().add(tween);
}

bool RecommendView::hitsTile(double localX, double localY) const {
    // The right and bottom edges are excluded, so a point on the border between two adjoining
    // tiles belongs to just one of them.
    return localX >= -HALF && localX < HALF && localY >= -HALF && localY < HALF;
}

// Can run before the first load, when the parts are still null, and more than once. The callbacks
// are left in place, so load can start with this and still report to its listeners.
void RecommendView::dispose() {
    _zoomTween.cancel();
    _request.cancel();
    _failLater.cancel();
    if (_picture) removeChild(_picture);
    if (_square) removeChild(_square);
    if (_titleField) removeChild(_titleField);
    _picture.reset();
    _square.reset();
    _titleField.reset();
}
