#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/codec/Bytes.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/net/RequestHandle.h"

namespace rt::draw {
class DisplayObject;
}
namespace rt::gpu {
class Button;
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Quad;
class Texture;
}

// The one routine for each step that takes a picture onto the scene graph and off it again:
// rasterising native drawings and text, releasing scene-graph objects with their textures,
// reading BMP blocks, border frames, the shared close button, colour mixing and resampling.
// Stateless; everything runs on the application thread.
class CGUtil final {
public:
    CGUtil() = delete;

    // What createCloseButton returns; the caller owns it and releases it with deleteGpuButton.
    struct CloseButton {
        std::shared_ptr<rt::gpu::Button> button;
        rt::draw::BitmapData upBitmapData;
        rt::draw::BitmapData downBitmapData;
    };

    // Errors of the BMP reader. A block whose sizes do not fit in the data is refused with the
    // end-of-data error before anything is allocated, one with a side of 0 or over the largest
    // picture (ImageCodec::MAX_SIDE) with the bitmap-size error.
    static inline const std::string ERROR_SIGNATURE = "Invalid Bitmap(12)";
    static inline const std::string ERROR_BITS = "Invalid Bitmap(18)";
    static inline const std::string ERROR_END_OF_DATA = "End of data was encountered";
    static inline const std::string ERROR_BITMAP_SIZE = "Invalid bitmap size";

    // Reads one BMP block (8 or 24 bits, uncompressed, bottom-up) from `str` at `position`, which
    // is left just after the last row read. grey: an 8-bit index becomes all four channels.
    // Throws std::runtime_error with one of the ERROR_* texts.
    static rt::draw::BitmapData createBitmapDataFromBmp(rt::codec::ByteView str, std::size_t& position,
                                                        bool grey = false);
    // Reads a bitmap-and-mask pair (two uint32 sizes, the colour block, the optional mask block
    // whose red channel becomes the alpha) and leaves `position` at the pair's end. Each block is
    // read only from its own bytes.
    static rt::draw::BitmapData createBitmapDataWithAlphaFromBmp(rt::codec::ByteView str, std::size_t& position);

    // per1 is the weight of col1; the result is 0xRRGGBB.
    static uint32_t mergeColors(uint32_t col1, uint32_t col2, double per1 = 0.5);

    // Loads a PNG or JPEG picture from url and gives func the picture once it has come. Nothing
    // is called for a failed download or a picture that cannot be read. Letting the handle go
    // cancels the load.
    [[nodiscard]] static rt::net::RequestHandle createLoader(const std::string& url,
                                                             std::function<void(const rt::draw::BitmapData&)> func);

    // A border of width bdr round (dx, dy, wd, ht) added to aparent; returns the quads added
    // (none for an empty box, one filled quad when the border covers it).
    static std::vector<std::shared_ptr<rt::gpu::Quad>> createFrameRect(
        const std::shared_ptr<rt::gpu::DisplayObjectContainer>& aparent, int dx, int dy, int wd, int ht,
        int bdr, uint32_t col, int al = 1);

    // The object's own drawing, floor(width) × floor(height), its origin at the top-left pixel,
    // wherever it sits on its parent. An object under one pixel wide or high gives an empty bitmap.
    static rt::draw::BitmapData createBitmapDataFrom(const rt::draw::DisplayObject& src);
    // As createBitmapDataFrom, as a texture that owns the bitmap. Null for an empty drawing.
    static std::shared_ptr<rt::gpu::Texture> createTextureFrom(const rt::draw::DisplayObject& src);
    // A new image showing such a texture; release both with deleteGpuObject. Null for an empty drawing.
    static std::shared_ptr<rt::gpu::Image> createImageFrom(const rt::draw::DisplayObject& src);

    // Detaches src from its parent and disposes it. A null object is ignored. Its image texture
    // or its button's up and down textures go with it once nothing else holds them, whatever tex
    // says: a texture is shared (an atlas region, the card back the table shows), so the object
    // only gives up its own hold and can never free the pixels under its other holders.
    static void deleteGpuObject(const std::shared_ptr<rt::gpu::DisplayObject>& src, bool tex = true);

    // An untouchable border frame sized from rect's width and height, placed from pr's origin.
    static void addFrameQuads(const std::shared_ptr<rt::gpu::DisplayObjectContainer>& pr,
                              const rt::gpu::Rectangle& rect, double bdr, uint32_t col, double al);

    // The square close button of the full-screen screens: at least 4 mm and 5 % of the scene
    // graph's viewport's short side. Needs the application (for the DPI).
    static CloseButton createCloseButton();
    // The close button's side for a screen DPI and a viewport size.
    static double closeButtonSide(double dpi, double viewWidth, double viewHeight);
    // Removes the button's listeners, releases it with its textures and frees both bitmaps.
    static void deleteGpuButton(CloseButton& v);

    // A new texture of src's own pixels (a region's part of its atlas) in grey, alpha kept.
    static std::shared_ptr<rt::gpu::Texture> createGreyTexture(const rt::gpu::Texture& src);

    // The text word-wrapped to wd, as a texture. Null when the wrapped field is under one pixel.
    static std::shared_ptr<rt::gpu::Texture> createMultilineTextTexture(
        double wd, const std::string& str, const std::string& fontface, double fontsize, uint32_t fontcolor,
        bool bold, bool italic, double leading, bool embedFont);

    // bmp scaled to cover sz (x: width, y: height) and cropped at the alignment: "left"/"right"
    // ("top"/"bottom"), a fraction 0..1, anything else centred. An opaque black target; bgcol
    // is accepted and not used.
    static rt::draw::BitmapData resampleBitmap(const rt::draw::BitmapData& bmp, const rt::gpu::Point& sz,
                                               std::string_view xpos = "center", std::string_view ypos = "center",
                                               uint32_t bgcol = 0);
};
