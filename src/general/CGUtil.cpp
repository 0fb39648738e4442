/*
 * Turns pictures, vector shapes and text into bitmaps, textures and display objects for the GPU
 * scene, and takes such objects down again. The BMP readers share a caller-owned position that
 * moves through a byte block, and they report bad data by throwing. Drawn content goes through
 * createBitmapDataFrom, then createTextureFrom, then createImageFrom, where an empty bitmap
 * becomes a null result. The rest mixes colours, fetches pictures over HTTP, builds border frames
 * from quads and makes the close button.
 */
#include "general/CGUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "general/CloseButtonArt.h"
#include "general/Module.h"
#include "item/RGBQuads.h"
#include "rt/app/Application.h"
#include "rt/draw/ImageCodec.h"
#include "rt/draw/Matrix.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Shape.h"
#include "rt/draw/TextField.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/ColorMatrixFilter.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Texture.h"
#include "rt/net/HttpClient.h"

namespace {

using rt::draw::BitmapData;

using rt::codec::ByteView;

// Little-endian reads that never pass the end of the data: every read is checked first, so a
// short block ends with the end-of-data error instead of a read past it.
std::size_t remaining(ByteView data, std::size_t pos) { return pos < data.size() ? data.size() - pos : 0; }

// Compares n with what is left instead of adding it to pos, so a huge n cannot wrap around and
// pass the test.
void need(ByteView data, std::size_t pos, uint64_t n) {
    if (n > remaining(data, pos)) throw std::runtime_error(CGUtil::ERROR_END_OF_DATA);
}

void skip(ByteView data, std::size_t& pos, uint64_t n) {
    need(data, pos, n);
    pos += std::size_t(n);
}

// Reads at most four bytes, lowest first: 0x42 0x4D gives 0x4D42. The position moves only after
// the check has passed.
uint32_t readUnsigned(ByteView data, std::size_t& pos, int bytes) {
    need(data, pos, bytes);
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(data[pos + i]) << (8 * i);
    pos += bytes;
    return v;
}

constexpr int BMP_INFO_HEADER_SIZE = 40;
constexpr uint32_t OPAQUE = 0xFF000000u;

// Always 256 entries of blue, green, red and a reserved byte that plays no part.
void readPalette(ByteView data, std::size_t& pos, RGBQuads& palette) {
    // One check covers the whole table, so the loop can index the data directly.
    need(data, pos, RGBQuads::COUNT * 4);
    for (int n = 0; n < RGBQuads::COUNT; ++n, pos += 4) {
        palette.setRGBValue(n, data[pos + 2], data[pos + 1], data[pos]);
    }
}

// Puts the value in all four channels, alpha included: 0x80 becomes 0x80808080. A grey picture
// therefore fades out where it is dark.
uint32_t greyPixel(uint8_t n) { return uint32_t(n) * 0x01010101u; }

// Rows bottom-up, each padded to a multiple of 4 bytes; their size was checked against the data.
void readRows(ByteView data, std::size_t& pos, BitmapData& bitmap, int bits, uint64_t stride,
              const RGBQuads& palette, bool grey) {
    const int w = bitmap.width();
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const uint8_t* row = data.data() + pos;
        uint32_t* out = bitmap.pixels() + std::size_t(y) * w;
        // The grey flag matters only for 8-bit rows; 24-bit rows keep their colours, stored as
        // blue, green, red.
        if (bits == 24) {
            for (int x = 0; x < w; ++x, row += 3) out[x] = OPAQUE | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
        } else if (grey) {
            for (int x = 0; x < w; ++x) out[x] = greyPixel(row[x]);
        } else {
            for (int x = 0; x < w; ++x) out[x] = OPAQUE | palette.getRGB(row[x])->getPixel();
        }
        // Moves by the full stride, which takes in the padding bytes that the pixel loops leave
        // unread.
        skip(data, pos, stride);
    }
}

// A text that begins with a decimal number gives that number; anything else nothing.
bool leadingFraction(std::string_view text, double& value) {
    // Words such as "center" stop here. Parsing ends at the first character that cannot belong to
    // the number, so "0.25x" still gives 0.25.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.' || text[0] == '-')) {
        return false;
    }
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

// Gives the shift that chooses which part of an overflowing picture stays in view. With an
// overflow of 100, the start word gives 0, the end word -100, "0.25" gives -25, and any other text
// centres the picture at -50.
double coverOffset(std::string_view pos, std::string_view start, std::string_view end, double overflow) {
    double f = 0;
    if (pos == start) return 0;
    if (pos == end) return -overflow;
    if (leadingFraction(pos, f)) return -overflow * f;
    return -overflow / 2;
}

std::shared_ptr<rt::gpu::Quad> frameQuad(double x, double y, double w, double h, uint32_t col, double al) {
    auto quad = std::make_shared<rt::gpu::Quad>(w, h, col);
    quad->setX(x);
    quad->setY(y);
    quad->setAlpha(al);
    return quad;
}

void requireParent(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& parent) {
    if (!parent) throw std::invalid_argument("a border frame needs a parent");
}

}

// Reads one BMP from position and leaves position just after its last row. The palette and rows
// must follow the 40-byte info header directly, because the pixel offset in the file header is not
// consulted. After a throw, position may be left partway through the block.
BitmapData CGUtil::createBitmapDataFromBmp(rt::codec::ByteView str, std::size_t& position, bool grey) {
    const uint32_t signature = readUnsigned(str, position, 2);
    if (signature != ('B' | 'M' << 8)) throw std::runtime_error(ERROR_SIGNATURE);
    // Passes the rest of the 14-byte file header, of which the signature took two bytes.
    skip(str, position, 12);
    const std::size_t infoHeader = position;
    skip(str, position, 4);
    const uint32_t width = readUnsigned(str, position, 4), height = readUnsigned(str, position, 4);
    skip(str, position, 2);
    const int bits = int(readUnsigned(str, position, 2));
    if (bits != 8 && bits != 24) throw std::runtime_error(ERROR_BITS);

    // Goes back to the start of the info header, so the 40 bytes are counted from there and not
    // from the last field read.
    position = infoHeader;
    skip(str, position, BMP_INFO_HEADER_SIZE);
    RGBQuads palette;
    if (bits == 8) readPalette(str, position, palette);

    // The header's sizes are bounded by the bytes that follow before anything is allocated.
    const uint64_t stride = ((uint64_t(width) * bits + 31) >> 5) * 4;
    // Each row fills whole 4-byte units: 5 pixels at 24 bits need 15 bytes and take 16. Dividing
    // what remains avoids the product of height and stride, which could overflow 64 bits. The
    // stride is 0 only for a width of 0, which the size check below refuses.
    if (stride != 0 && height > remaining(str, position) / stride) throw std::runtime_error(ERROR_END_OF_DATA);
    // No picture of the game is larger than its largest texture; a block that claims more is refused
    // before its rows are read.
    const uint32_t most = uint32_t(rt::draw::ImageCodec::MAX_SIDE);
    // Sizes are read as unsigned, so a negative height, BMP's mark for top-down rows, appears as a
    // huge number and is refused. The limit also makes the casts to int below exact.
    if (width == 0 || height == 0 || width > most || height > most) throw std::runtime_error(ERROR_BITMAP_SIZE);

    BitmapData bitmap(int(width), int(height), true, 0x00000000);
    readRows(str, position, bitmap, bits, stride, palette, grey);
    return bitmap;
}

// The block holds two 4-byte sizes, then a colour BMP, then a mask BMP. With sizes 1000 and 500,
// the colours begin at start + 8, the mask at start + 1008, and the block ends at start + 1508.
BitmapData CGUtil::createBitmapDataWithAlphaFromBmp(rt::codec::ByteView str, std::size_t& position) {
    const std::size_t start = position;
    std::size_t colourStart = start;
    // The sizes are widened to 64 bits so that their sum cannot wrap before it is checked against
    // the data.
    const uint64_t bitmapSize = readUnsigned(str, colourStart, 4), maskSize = readUnsigned(str, colourStart, 4);
    need(str, colourStart, bitmapSize + maskSize);

    std::size_t colourPos = 0;
    // Each picture is read from its own subspan, so a wrong header in the colour part cannot make
    // it read into the mask.
    BitmapData bitmap = createBitmapDataFromBmp(str.subspan(colourStart, bitmapSize), colourPos);
    if (maskSize != 0) {
        std::size_t maskPos = 0;
        BitmapData mask = createBitmapDataFromBmp(str.subspan(colourStart + bitmapSize, maskSize), maskPos);
        // The mask's red channel becomes the alpha. Without a mask the picture stays opaque, as
        // the reader made it.
        bitmap.copyChannel(mask, bitmap.rect(), 0, 0, BitmapData::CHANNEL_RED, BitmapData::CHANNEL_ALPHA);
    }
    // Set from the stored sizes, not from what the readers consumed, so spare bytes inside a block
    // are passed over. As this is the only write to position, a throw leaves it at the block's
    // start.
    position = start + 8 + std::size_t(bitmapSize + maskSize);
    return bitmap;
}

// The weight per1 belongs to col1: 1 gives col1 and 0 gives col2. The result carries no alpha, as
// its top byte stays 0.
uint32_t CGUtil::mergeColors(uint32_t col1, uint32_t col2, double per1) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c1 = int(col1 >> shift & 0xFF), c2 = int(col2 >> shift & 0xFF);
        // Works up from the smaller value so the difference is never negative, and the fraction is
        // dropped. Channels 200 and 100 with a weight of 0.25 give 100 + 25 = 125; swapped, they
        // give 100 + 75 = 175.
        const int c = c1 <= c2 ? c1 + int((c2 - c1) * (1 - per1)) : c2 + int((c1 - c2) * per1);
        // A weight outside 0..1 must not spill into the neighbouring channel.
        result |= uint32_t(std::clamp(c, 0, 255)) << shift;
    }
    return result;
}

// The callback runs only for a picture that decodes. A decoding error is traced and a failed
// request is dropped silently, so a caller that must react to failure gets no signal here.
rt::net::RequestHandle CGUtil::createLoader(const std::string& url, std::function<void(const BitmapData&)> func) {
    return rt::net::HttpClient::shared().get(
        {url, std::nullopt},
        [func = std::move(func)](const rt::net::HttpResponse& response) {
            BitmapData picture;
            try {
                picture = rt::draw::ImageCodec::decodeImage(response.bytes);
            } catch (const std::exception& error) {
                rt::app::trace(std::string("picture not loaded: ") + error.what());
                return;
            }
            // Called outside the try block, so an exception thrown by the callback is not mistaken
            // for a broken picture.
            if (func) func(picture);
        },
        [](const rt::net::HttpFault&) {});
}

std::vector<std::shared_ptr<rt::gpu::Quad>> CGUtil::createFrameRect(
    const std::shared_ptr<rt::gpu::DisplayObjectContainer>& aparent, int dx, int dy, int wd, int ht, int bdr,
    uint32_t col, int al) {
    requireParent(aparent);
    std::vector<std::shared_ptr<rt::gpu::Quad>> quads;
    if (wd <= 0 || ht <= 0) return quads;
    // A border that leaves no interior is drawn as one solid quad, since separate sides would
    // overlap or get a height of zero or less.
    if (wd <= 2 * bdr || ht <= 2 * bdr) {
        quads.push_back(frameQuad(dx, dy, wd, ht, col, al));
    } else {
        // The sides fit between the top and bottom bars, so no corner is drawn twice. A frame of
        // 100 × 50 at (10, 20) with a border of 2 has bars at y 20 and 68, and sides 46 high at x
        // 10 and 108, starting at y 22.
        quads.push_back(frameQuad(dx, dy, wd, bdr, col, al));
        quads.push_back(frameQuad(dx, dy + ht - bdr, wd, bdr, col, al));
        quads.push_back(frameQuad(dx, dy + bdr, bdr, ht - 2 * bdr, col, al));
        quads.push_back(frameQuad(dx + wd - bdr, dy + bdr, bdr, ht - 2 * bdr, col, al));
    }
    for (const auto& quad : quads) aparent->addChild(quad);
    return quads;
}

BitmapData CGUtil::createBitmapDataFrom(const rt::draw::DisplayObject& src) {
    return rt::draw::Rasterizer::rasterize(src);
}

std::shared_ptr<rt::gpu::Texture> CGUtil::createTextureFrom(const rt::draw::DisplayObject& src) {
    BitmapData bitmap = createBitmapDataFrom(src);
    // An empty bitmap gives null instead of a texture, and createImageFrom and
    // createMultilineTextTexture pass that on, so their callers must test the result.
    if (bitmap.empty()) return nullptr;
    return rt::gpu::Texture::fromBitmapData(std::move(bitmap));
}

std::shared_ptr<rt::gpu::Image> CGUtil::createImageFrom(const rt::draw::DisplayObject& src) {
    auto texture = createTextureFrom(src);
    return texture ? std::make_shared<rt::gpu::Image>(std::move(texture)) : nullptr;
}

// A null object is ignored. The object leaves its parent before it is disposed, so the scene no
// longer holds it by then. The second argument has no effect.
void CGUtil::deleteGpuObject(const std::shared_ptr<rt::gpu::DisplayObject>& src, bool /*tex*/) {
    if (!src) return;
    src->removeFromParent();
    src->dispose();
}

// Takes only the width and height from rect; the frame begins at the parent's own origin.
void CGUtil::addFrameQuads(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& pr, const rt::gpu::Rectangle& rect,
                           double bdr, uint32_t col, double al) {
    requireParent(pr);
    const double w = rect.width, h = rect.height;
    // Each direction collapses on its own. With a border of 2, a height of 3 gives a single quad
    // over the whole area, while 3 × 50 gives two bars and one middle quad 3 wide and 46 high.
    const bool flat = h <= 2 * bdr, narrow = w <= 2 * bdr;
    std::vector<std::shared_ptr<rt::gpu::Quad>> quads;
    quads.push_back(frameQuad(0, 0, w, flat ? h : bdr, col, al));
    if (!flat) {
        quads.push_back(frameQuad(0, h - bdr, w, bdr, col, al));
        quads.push_back(frameQuad(0, bdr, narrow ? w : bdr, h - 2 * bdr, col, al));
        if (!narrow) quads.push_back(frameQuad(w - bdr, bdr, bdr, h - 2 * bdr, col, al));
    }
    for (const auto& quad : quads) {
        // Keeps the frame from taking touches meant for the content it surrounds.
        quad->setTouchable(false);
        pr->addChild(quad);
    }
}

double CGUtil::closeButtonSide(double dpi, double viewWidth, double viewHeight) {
    // At least 4 mm on the screen, or 5 % of the view's shorter side in whole pixels if that is
    // more. At 160 dpi the minimum is about 25.2, so a 320 × 480 view, whose share is 16, gets
    // 25.2, and a 1080 × 1920 view gets 54.
    return std::max(dpi / 25.4 * 4, double(int(std::min(viewWidth, viewHeight) * 0.05)));
}

CGUtil::CloseButton CGUtil::createCloseButton() {
    auto* app = rt::app::Application::current();
    if (!app) throw std::runtime_error("the close button needs the application");
    rt::gpu::Rectangle view{0, 0, double(app->stageWidth()), double(app->stageHeight())};
    // The scene's view port takes precedence over the stage size, which serves only while there is
    // no current scene.
    if (auto* scene = rt::gpu::Scene::current()) view = scene->viewPort();

    rt::draw::Shape shape;
    CloseButtonArt::draw(shape.graphics(), closeButtonSide(app->dpi(), view.width, view.height));

    CloseButton record;
    record.upBitmapData = createBitmapDataFrom(shape);
    // The pressed button looks like the released one.
    record.downBitmapData = createBitmapDataFrom(shape);
    record.button = std::make_shared<rt::gpu::Button>(rt::gpu::Texture::fromBitmapData(record.upBitmapData), "",
                                                      rt::gpu::Texture::fromBitmapData(record.downBitmapData));
    return record;
}

// The counterpart of createCloseButton. Listeners go before the button is disposed, and the
// pointer is cleared so that a second call skips the button.
void CGUtil::deleteGpuButton(CloseButton& v) {
    if (v.button) {
        v.button->removeEventListeners();
        deleteGpuObject(v.button, true);
        v.button.reset();
    }
    v.upBitmapData.dispose();
    v.downBitmapData.dispose();
}

std::shared_ptr<rt::gpu::Texture> CGUtil::createGreyTexture(const rt::gpu::Texture& src) {
    const rt::gpu::Rectangle& area = src.region();
    BitmapData pixels(int(area.width), int(area.height));
    // A texture may cover only part of its bitmap, so just its region is copied, to the origin of
    // a new bitmap. The filter then works on that copy and leaves the source's pixels as they
    // were.
    pixels.copyPixels(src.bitmapData(), {area.x, area.y, area.width, area.height}, 0, 0);
    rt::gpu::ColorMatrixFilter().adjustSaturation(-1).applyTo(pixels);
    return rt::gpu::Texture::fromBitmapData(std::move(pixels));
}

std::shared_ptr<rt::gpu::Texture> CGUtil::createMultilineTextTexture(double wd, const std::string& str,
                                                                     const std::string& fontface, double fontsize,
                                                                     uint32_t fontcolor, bool bold, bool italic,
                                                                     double leading, bool embedFont) {
    auto field = Module::createMultilineText(wd, str, fontface, fontsize, fontcolor, bold, italic, leading, embedFont);
    return field ? createTextureFrom(*field) : nullptr;
}

BitmapData CGUtil::resampleBitmap(const BitmapData& bmp, const rt::gpu::Point& sz, std::string_view xpos,
                                  std::string_view ypos, uint32_t /*bgcol*/) {
    // A negative size counts as 0, and an empty target is returned undrawn. The ground is opaque
    // black whatever colour the caller passes.
    BitmapData target(int(std::max(0.0, sz.x)), int(std::max(0.0, sz.y)), false, 0x000000);
    if (bmp.empty() || target.empty()) return target;
    // The larger ratio makes the picture cover the target, with the excess cut off. A 100 × 50
    // picture in 200 × 200 has ratios 2 and 4, so it is drawn at 400 × 200; 200 pixels of width
    // overflow, and "right" shifts it by -200.
    const double zm = std::max(sz.x / bmp.width(), sz.y / bmp.height());
    const double scx = int(bmp.width() * zm), scy = int(bmp.height() * zm);
    const double dx = coverOffset(xpos, "left", "right", scx - sz.x);
    const double dy = coverOffset(ypos, "top", "bottom", scy - sz.y);
    target.draw(bmp, rt::draw::Matrix::scaling(zm, zm).then(rt::draw::Matrix::translation(dx, dy)), true);
    return target;
}
