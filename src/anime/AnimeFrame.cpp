/*
 * Reads, copies, compares and tiles single animation frames. A frame either holds a picture of its
 * own or links to an earlier frame of the same list; size, pixel comparison and drawing go through
 * bitmapData, which follows those links to the frame that holds the picture. Loading therefore
 * needs the frame to be in its owner's list already, because links are stored relative to the
 * frame's own index.
 */
#include "anime/AnimeFrame.h"

#include <algorithm>
#include <cmath>

#include "anime/AnimeFrameList.h"
#include "general/CGUtil.h"
#include "item/ItemStream.h"

void AnimeFrame::loadFromStream(ItemStream& bytes, int version) {
    delay = bytes.readInt32();
    if (version >= 101) {
        offsetX = bytes.readInt32();
        offsetY = bytes.readInt32();
    }
    flag = version >= 103 ? bytes.readInt32() : 0;
    const rt::codec::ByteView pair = bytes.rest();
    // The view above is taken before this read, so it still starts at these four bytes. A negative
    // word is a link; otherwise the bytes are the start of the picture data itself, which is why
    // only used - 4 bytes are skipped afterwards.
    const int32_t word = bytes.readInt32();
    if (word < 0) {
        // Frame 5 with word -2 shows frame 3. A link that reaches before the first frame leaves
        // the frame without a picture.
        const int64_t at = int64_t(index()) + word;
        _pictureOwner = at >= 0 ? &_owner->getFrame(int(at)) : nullptr;
        _picture = nullptr;
    } else {
        // The reader sees the picture and its mask within their declared sizes and no further.
        size_t used = 0;
        _picture = std::make_shared<rt::draw::BitmapData>(CGUtil::createBitmapDataWithAlphaFromBmp(pair, used));
        bytes.skip(used - 4);
    }
    if (version >= 105) alpha = bytes.readInt32();
}

int AnimeFrame::index() const { return _owner ? _owner->indexOf(this) : -1; }

AnimeFrame::Bitmap AnimeFrame::bitmapData() const {
    const AnimeFrame* at = this;
    // Owners always lie earlier in the list, so a chain is never longer than the list.
    while (at->_pictureOwner) at = at->_pictureOwner;
    return at->_picture;
}

int AnimeFrame::width() const {
    const Bitmap b = bitmapData();
    return b ? b->width() : 0;
}

int AnimeFrame::height() const {
    const Bitmap b = bitmapData();
    return b ? b->height() : 0;
}

std::unique_ptr<AnimeFrame> AnimeFrame::clone() const {
    auto copy = std::make_unique<AnimeFrame>(_owner);
    copy->delay = delay;
    copy->offsetX = offsetX;
    copy->offsetY = offsetY;
    copy->flag = flag;
    copy->alpha = alpha;
    if (_picture) copy->_picture = std::make_shared<rt::draw::BitmapData>(*_picture);
    return copy;
}

// Compares what the frames show, so a linked picture equals an own one with the same pixels, and
// two frames without pictures match. Sizes must agree first, since std::equal trusts the second
// buffer to be as long as the first.
bool AnimeFrame::equalDIB(const AnimeFrame& other) const {
    if (offsetX != other.offsetX || offsetY != other.offsetY) return false;
    const Bitmap a = bitmapData(), b = other.bitmapData();
    if (!a || !b) return !a && !b;
    return a->width() == b->width() && a->height() == b->height() &&
           std::equal(a->pixels(), a->pixels() + size_t(a->width()) * size_t(a->height()), b->pixels());
}

bool AnimeFrame::equals(const AnimeFrame& other) const {
    return delay == other.delay && flag == other.flag && alpha == other.alpha && equalDIB(other);
}

void AnimeFrame::customTileDraw(const Rect& DR, double zoom, int scrollX, int scrollY, int spaceX, int spaceY,
                                const TileProc& proc) {
    // Tiles are as large as the whole list's extent, not this frame's picture, so the frames of
    // one animation tile at the same pitch.
    const int64_t chipW = int64_t(_owner ? _owner->width() : width()) + spaceX;
    const int64_t chipH = int64_t(_owner ? _owner->height() : height()) + spaceY;
    if (!(zoom > 0) || chipW <= 0 || chipH <= 0) return;
    const int64_t picW = width(), picH = height();
    // Brings a scroll into 0..chip-1 even when negative: -3 with a chip of 10 gives 7.
    auto reduce = [](int64_t v, int64_t chip) { return ((v % chip) + chip) % chip; };
    int64_t dy = DR.top, sy = reduce(scrollY, chipH);
    while (dy < DR.bottom) {
        // Takes the source rows left in this tile, or fewer if DR ends first. With a zoom of 2, a
        // tile of 10 and sy of 7, three rows are taken and dy moves on by 6. A zero step has to
        // leave the loop, as dy would never advance.
        const int64_t cy = std::min<int64_t>(chipH - sy, int64_t(std::floor(double(DR.bottom - dy) / zoom)));
        const int64_t ply = int64_t(std::floor(double(cy) * zoom));
        if (ply <= 0) return;   // a strip narrower than one zoomed pixel takes nothing
        int64_t iy = sy - offsetY, icy = cy;
        if (iy < 0) {
            icy += iy;
            iy = 0;
        }
        icy = std::min(icy, picH - iy);
        if (icy > 0) {
            int64_t dx = DR.left, sx = reduce(scrollX, chipW);
            while (dx < DR.right) {
                const int64_t cx = std::min<int64_t>(chipW - sx, int64_t(std::floor(double(DR.right - dx) / zoom)));
                const int64_t plx = int64_t(std::floor(double(cx) * zoom));
                if (plx <= 0) break;
                int64_t ix = sx - offsetX, icx = cx;
                if (ix < 0) {
                    icx += ix;
                    ix = 0;
                }
                // The spacing and the area past the picture hold no pixels; a piece lying wholly
                // there is not handed to proc, but dx still moves on.
                icx = std::min(icx, picW - ix);
                if (icx > 0)
                    proc(*this, {double(dx), double(dy), std::floor(double(icx) * zoom), std::floor(double(icy) * zoom)},
                         {double(ix), double(iy), double(icx), double(icy)});
                dx += plx;
                sx = 0;
            }
        }
        dy += ply;
        sy = 0;
    }
}
