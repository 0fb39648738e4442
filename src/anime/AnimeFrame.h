#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "general/Rect.h"
#include "rt/draw/BitmapData.h"

class AnimeFrameList;
class ItemStream;

// One frame of an animation-frame stream: a display time, an offset and a picture, its own or
// that of an earlier frame of the same list.
class AnimeFrame {
public:
    using Bitmap = std::shared_ptr<rt::draw::BitmapData>;
    // Draws one piece of a tiled frame: the destination and source rectangles (x, y, width,
    // height) of the piece.
    using TileProc = std::function<void(AnimeFrame& frame, const Rect::Rectangle& dest, const Rect::Rectangle& source)>;

    explicit AnimeFrame(AnimeFrameList* owner) : _owner(owner) {}
    AnimeFrame(const AnimeFrame&) = delete;
    AnimeFrame& operator=(const AnimeFrame&) = delete;

    // One frame record of the given stream version. Pictures are read only from the sizes
    // they declare.
    void loadFromStream(ItemStream& bytes, int version);
    std::unique_ptr<AnimeFrame> clone() const;
    bool equals(const AnimeFrame& other) const;
    bool equalDIB(const AnimeFrame& other) const;
    bool isOwnBitmap() const { return !_pictureOwner; }

    AnimeFrameList* owner() const { return _owner; }
    int index() const;
    // The own picture, or the picture of the frame it shows; none without either.
    Bitmap bitmapData() const;
    void setBitmapData(Bitmap bitmap) { _picture = std::move(bitmap); }
    void setPictureOwner(const AnimeFrame* frame) { _pictureOwner = frame; }
    const AnimeFrame* pictureOwner() const { return _pictureOwner; }
    int width() const;
    int height() const;

    // Tiles the frame's picture over DR at a zoom, with a scroll and a spacing between tiles,
    // handing each piece to proc. A zoom of 0 or less or an empty tile draws nothing.
    void customTileDraw(const Rect& DR, double zoom, int scrollX, int scrollY, int spaceX, int spaceY,
                        const TileProc& proc);

    int32_t delay = 10;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t flag = 0;
    int32_t alpha = 255;

private:
    AnimeFrameList* _owner;
    Bitmap _picture;
    const AnimeFrame* _pictureOwner = nullptr;
};
