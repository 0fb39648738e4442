/*
 * Turns an encoded item record, or a single downloaded picture, into indexed materials, palettes
 * and frame lists, and keeps ready-made bitmaps of them. Loading runs in a fixed order: decode and
 * check the header, read the settings, check the counts, read the payload, then crop and build the
 * cache in _materials, indexed by palette and then by material. That cache is derived from the
 * indexed materials and palettes, so an edit to them shows there only after a buildCache. The
 * texture functions work from the cache and return null until prepareTextures has stored a
 * registry and a name.
 */
#include "item/ItemBitmap.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "game/TextureRegionList.h"
#include "general/CRC32.h"
#include "general/IniArray.h"
#include "item/ItemStream.h"
#include "item/frame/ItemFrame.h"
#include "item/iconDIBList.h"
#include "rt/codec/Base64.h"
#include "rt/codec/ShiftJis.h"
#include "rt/codec/Zlib.h"
#include "rt/draw/ImageCodec.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "rt/net/HttpClient.h"

namespace {

constexpr const char* COMMON = "Common";

// Lower-case hex without leading zeros, so 255 gives "ff". A 32-bit value needs at most 8 digits,
// and to_chars writes no terminator, which is why the string is cut at the returned end.
std::string hex(uint32_t v) {
    char buf[9];
    auto end = std::to_chars(buf, buf + sizeof buf, v, 16).ptr;
    return std::string(buf, end);
}

// The three version bytes as the number their leading digits form (0 without one).
int readVersion(rt::codec::ByteView digits) {
    // Three digits at most reach this loop, so v cannot overflow. "203" gives 203, while "20x"
    // stops at the x and gives 20.
    int v = 0;
    for (uint8_t c : digits) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Little-endian: bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. The view must hold at least four bytes.
// Each byte is widened to unsigned before its shift, because a top byte of 128 or more shifted by
// 24 would not fit a signed int.
uint32_t readUint32(rt::codec::ByteView b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Compares by pixels, not by pointer; two null bitmaps count as equal, a null and a real one do
// not. The sizes are tested first because the pixel comparison takes its length from a alone.
bool sameBitmap(const ItemBitmap::Bitmap& a, const ItemBitmap::Bitmap& b) {
    if (!a || !b) return !a && !b;
    return a->width() == b->width() && a->height() == b->height() &&
           std::equal(a->pixels(), a->pixels() + size_t(a->width()) * size_t(a->height()), b->pixels());
}

}

ItemBitmap::ItemBitmap() = default;
ItemBitmap::~ItemBitmap() = default;

// ---- loading ----

bool ItemBitmap::fail(std::string message) {
    // Returning false here lets a loading step store its message and leave in one statement, as in
    // "return fail(...)".
    lastError = std::move(message);
    return false;
}

// Failures come out in two ways: most checks here return false with lastError set, while a header
// that is too short throws, as does a read past the end of the stream, so callers must handle
// both. The author fields are replaced before any check, and the settings before the counts are
// checked, so a failed load leaves the object partly changed.
bool ItemBitmap::loadFrom(const KeyArray& keys, bool skipbmp) {
    author = keys.getValue("author");
    authorName = keys.getValue("author_name");
    authorScreenName = keys.getValue("author_screen_name");
    const std::string data = keys.getValue("data");
    if (data.empty()) return fail("data is empty");
    const rt::codec::Bytes bytes = rt::codec::Base64::decode(data);
    // The fixed offsets below (12 signature bytes, 3 version bytes from 12, 4 checksum bytes from
    // 15) may only be read once the whole header is known to be there.
    if (bytes.size() < HEADER_BYTES) throw std::runtime_error("data is too short");
    const rt::codec::ByteView view(bytes);
    if (std::memcmp(bytes.data(), signature, 12) != 0) return fail("signature is not correct");
    const int ver = readVersion(view.subspan(12, 3));
    if (ver < VERSION_MIN || ver > VERSION_MAX) return fail("ver is " + std::to_string(ver));
    const uint32_t stored = readUint32(view.subspan(15, 4));
    const uint32_t covered = uint32_t(bytes.size() - HEADER_BYTES);
    // The checksum covers the bytes as stored, still masked and compressed, so it has to be
    // compared before the XOR and the inflate below.
    const uint32_t crc = CRC32::check(view, uint32_t(HEADER_BYTES), covered);
    if (crc != stored)
        return fail("crc is " + hex(stored) + " current is " + hex(crc) + " buffsize is " + std::to_string(covered) +
                    " data is " + std::to_string(data.size()));

    rt::codec::Bytes masked(bytes.begin() + HEADER_BYTES, bytes.end());
    for (uint8_t& b : masked) b ^= scramble;
    // The XOR must be undone before inflating, since the compressed stream is what was masked. The
    // limit caps how far a small input can expand in memory.
    const rt::codec::Bytes payload = rt::codec::Zlib::inflate(masked, MAX_PAYLOAD_BYTES);

    ItemStream s(payload);
    const int32_t iniLength = s.readInt32();
    // The sign is tested first: a negative length cast to size_t would become a huge number.
    if (iniLength < 0 || size_t(iniLength) > s.remaining()) return fail("data is not enough");
    IniArray ini;
    ini.loadFrom(rt::codec::ShiftJis::toUtf8(s.readBytes(size_t(iniLength))));
    const Counts counts = readSettings(ini);
    // Nothing is allocated from the counts until this check has passed; readPayload relies on it
    // for its array indexes and buffer sizes.
    if (std::string bound = checkBounds(counts, s.remaining()); !bound.empty()) return fail(bound);
    readPayload(s, counts, ver, skipbmp);
    return true;
}

// Fills the fields from the ini text and returns the counts that describe the binary part behind
// it. Missing keys give an empty text, 0 or false, except where another default is passed.
ItemBitmap::Counts ItemBitmap::readSettings(const IniArray& ini) {
    auto text = [&](const char* key) { return ini.readString(COMMON, key, ""); };
    auto number = [&](const char* key, int32_t def = 0) { return ini.readInteger(COMMON, key, def); };
    auto flag = [&](const char* key) { return ini.readBool(COMMON, key, false); };
    name = text("Name");
    note = text("Content");
    width = number("Width");
    height = number("Height");
    iconType = number("Type");
    itemType = number("Mode");
    justSize = flag("JustSize");
    leftSpace = number("LeftSpace");
    rightSpace = number("RightSpace");
    bottomSpace = number("BottomSpace");
    basePos = number("BasePos");
    tall = number("Tall");
    charaBasePos.setXY(number("CharaX"), number("CharaY"));
    // The default -1 matches no material, so an item without these keys falls back to its frames
    // in getLayoutIndex.
    indexOnLayout = {number("IndexOnLayout0", -1), number("IndexOnLayout1", -1)};
    group = text("Group");
    skipOnFirst = flag("SkipOnFirst");
    flipDisabled = flag("FlipDisabled");
    charaCond = number("CharaCond");
    charaCondTag = text("CharaCondTag");
    charaCondDirs = 0;
    // One bit for each direction: flags 0 and 2 set give 1 | 4 = 5.
    for (int n = 0; n < 4; ++n)
        if (flag(("CharaCondDir" + std::to_string(n)).c_str())) charaCondDirs |= 1 << n;
    charaCondObjDir = number("CharaCondObjDir");
    // Counts is filled by position, so this order must stay in step with its fields.
    return {number("Materials"), number("Colors"), number("OtherColors"), number("LastWhen", ICON_WHEN_ACTION)};
}

// Returns an empty string when all is in range, otherwise the message for fail. The negative cases
// are refused before the casts to size_t further down, where they would turn into huge values.
std::string ItemBitmap::checkBounds(const Counts& counts, size_t payloadLeft) const {
    if (counts.colors < 0 || counts.colors > RGBQuads::COUNT) return "colors is out of range";
    // The limit itself is excluded because the base palette comes on top: otherColors + 1 palettes
    // are created.
    if (counts.otherColors < 0 || counts.otherColors >= MAX_PALETTES) return "othercolors is out of range";
    // The upper limit keeps readPayload's index inside frames. A negative value is accepted and
    // simply means that no frame list is read.
    if (counts.lastWhen > ICON_WHEN_BACKACTION) return "lastwhen is out of range";
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) return "size is out of range";
    // Allows one material for every 4 bytes left, so 10 remaining bytes permit at most 2. This
    // stops a large count before the material list grows to it.
    if (counts.materials < 0 || size_t(counts.materials) > payloadLeft / 4) return "materials is out of range";
    if (counts.materials > 0 && (width == 0 || height == 0)) return "size is out of range";
    const size_t canvas = size_t(width) * size_t(height);
    const size_t palettes = size_t(counts.otherColors) + 1;
    // The cache holds materials * palettes bitmaps of up to the canvas size. Dividing the limit by
    // the canvas gives the same answer as multiplying all three, without the risk of overflow; the
    // canvas > 0 test keeps the division valid.
    if (canvas > 0 && size_t(counts.materials) * palettes > MAX_CACHE_PIXELS / canvas) return "item is too large";
    return "";
}

// Reads the sections in the order they are stored: palettes, picture bank, materials, frames,
// alpha values, object frames. Each read starts where the last one stopped, so none can be moved
// or left out. With skipbmp the model is filled but no bitmaps are built.
void ItemBitmap::readPayload(ItemStream& s, const Counts& counts, int ver, bool skipbmp) {
    readPalettes(s, counts);
    iconDIBList bank(width, height);
    bank.loadFromBytes(s, ver, skipbmp);
    dibMaterials.clear();
    for (int32_t i = 0; i < counts.materials; ++i) {
        iconMaterial& material = dibMaterials.emplace_back();
        material.loadFromBytes(s, bank, ver, skipbmp);
        if (!skipbmp) material.mergeLayers(width, height);
    }
    for (int when = 0; when <= counts.lastWhen; ++when) frames[size_t(when)].loadFrom(s, ver);
    s.need(size_t(counts.colors));
    // One alpha byte is stored for each colour index and applies to that index in every palette.
    // It must be set before trim, whose bounding boxes depend on the palette's alpha.
    for (int i = 0; i < counts.colors; ++i) {
        const uint8_t alpha = s.readUint8();
        for (RGBQuads& palette : colors) palette.getRGB(i)->rgbReserved = alpha;
    }
    if (ver >= 203) objFrames.loadFromStream(s);
    else objFrames.clear();

    // One empty list for each palette: after a load without pixels, getMaterial finds no index in
    // range and returns null.
    _materials.assign(colors.size(), {});
    if (!skipbmp) {
        pixelEmpty.clear();
        for (const iconMaterial& m : dibMaterials) pixelEmpty.push_back(m.isPixelEmpty());
    }
    // Has to run after the frames and object frames are read and before trim, which treats marked
    // materials differently.
    markObjectMaterials();
    // A true result from trim means it has already built the cropped cache; otherwise the
    // full-size one is built here.
    if (!skipbmp && !trim()) buildCache();
}

// The size of all palettes is checked at once, at three bytes a colour: 16 colours with 2 other
// palettes need 16 * 3 * 3 = 144 bytes. The fixed entries 128, 129 and 255 are written after the
// load so that they override stored values at those places.
void ItemBitmap::readPalettes(ItemStream& s, const Counts& counts) {
    s.need(size_t(counts.colors) * 3 * (size_t(counts.otherColors) + 1));
    colors.assign(size_t(counts.otherColors) + 1, RGBQuads());
    for (RGBQuads& palette : colors) {
        palette.loadFromBytes(s, counts.colors, true);
        palette.setRGBColor(128, ICON_LINECOLOR1);
        palette.setRGBColor(129, ICON_LINECOLOR2);
        palette.setRGBColor(255, ICON_BGCOLOR);
    }
}

// Marks materials that only object frames use. One that the layout or the item's own frames also
// show stays unmarked, and so does one that nothing uses; unmarked materials share a common crop
// in trim.
void ItemBitmap::markObjectMaterials() {
    for (int32_t i = 0; i < length(); ++i) {
        const bool layout = indexOnLayout.size() >= 2 && (indexOnLayout[0] == i || indexOnLayout[1] == i);
        dibMaterials[size_t(i)].forObjAnime = !layout && !isMaterialUsedByItem(i) && isMaterialUsedByObjects(i);
    }
}

// Starts the request and returns at once; _loading stays true until the result is in. The
// callbacks hold a plain this pointer, so the object must stay alive and in place while they can
// still run.
void ItemBitmap::loadFromFile(const std::string& url) {
    _loading = true;
    auto failed = [this] {
        _loadError = "can not load a picture";
        _loading = false;
    };
    // Only web addresses: a file or any other scheme in an item's address is refused.
    if (!isWebAddress(url)) return failed();
    _request = rt::net::HttpClient::shared().get(
        {url, std::nullopt},
        [this, failed](const rt::net::HttpResponse& response) {
            try {
                // The decoder refuses a picture larger than a texture from its header.
                loadFromBitmapData(rt::draw::ImageCodec::decodeImage(response.bytes));
            } catch (const std::exception&) {
                // A picture that cannot be decoded or converted ends in the same state as a failed
                // request.
                return failed();
            }
            // Cleared before the listener runs, so it sees a finished item. The call stands
            // outside the try block, so an exception from the listener is not reported as a failed
            // picture.
            _loading = false;
            onLoaded(*this);
        },
        [failed](const rt::net::HttpFault&) { failed(); });
}

// The item becomes one palette and one material. The palette must exist first because the
// conversion fills it while assigning indexes, and the cache needs both.
void ItemBitmap::loadFromBitmapData(const rt::draw::BitmapData& bitmap) {
    width = bitmap.width();
    height = bitmap.height();
    colors.assign(1, RGBQuads());
    dibMaterials.assign(1, iconMaterial());
    dibMaterials.front().loadFromBitmapData(bitmap, colors.front());
    buildCache();
}

// ---- geometry ----

ItemBitmap::Ground ItemBitmap::getIconGroundPos(int type, int32_t width, int32_t height, int32_t leftSpace,
                                                int32_t rightSpace, int32_t bottomSpace, int32_t basePos,
                                                const IntPoint& charaBasePos, bool flipped) {
    // Returns the corners of the ground diamond in the order front, right, back, left. An item
    // without a width gets this fixed diamond.
    if (width == 0) return {IntPoint(16, 31), IntPoint(31, 24), IntPoint(15, 16), IntPoint(0, 23)};
    if (type == ICON_TYPE_CHARA) {
        Ground g = {IntPoint(0, 10), IntPoint(19, 0), IntPoint(-1, -10), IntPoint(-20, 0)};
        if (flipped) {
            for (IntPoint& p : g) p.x = -p.x;
            // Negating x puts the right corner on the left, so the two trade places to keep index
            // 1 the right and 3 the left.
            g[1].swap(g[3]);
        }
        const int32_t dx = flipped ? width - charaBasePos.x : charaBasePos.x;
        for (IntPoint& p : g) p.setXY(p.x + dx, p.y + charaBasePos.y);
        return g;
    }
    // A front corner at x = f fixes the diamond: r and l are its distances to the right and left
    // edges, and the sides rise one pixel for every two across. With 64 x 64, no spaces and
    // basePos 0: f = 32, r = 31, l = 32, giving front (32, 63), right (63, 48), back (31, 32),
    // left (0, 47).
    const int32_t f = basePos == 0 ? leftSpace + (width - leftSpace - rightSpace) / 2 : leftSpace + basePos;
    const int32_t r = width - rightSpace - 1 - f;
    const int32_t l = f - leftSpace;
    const IntPoint front(f, height - bottomSpace - 1);
    const IntPoint right(width - rightSpace - 1, front.y - r / 2);
    const IntPoint back(right.x - l, right.y - l / 2);
    const IntPoint left(leftSpace, front.y - l / 2);
    Ground g = {front, right, back, left};
    // A front corner in the middle is left alone when flipped. With width 64 and f = 20, the front
    // moves to 63 - 20 = 43, and the side corners change places as above.
    if (flipped && f != width / 2) {
        for (IntPoint& p : g) p.x = width - 1 - p.x;
        g[1].swap(g[3]);
    }
    return g;
}

IntPoint ItemBitmap::getIconGenBasePos(int type, int32_t width, int32_t height, int32_t leftSpace, int32_t rightSpace,
                                       int32_t bottomSpace, int32_t basePos, const IntPoint& charaBasePos,
                                       bool flipped) {
    // Only these three types have a base point; the others get a default IntPoint.
    if (type != ICON_TYPE_NORMAL && type != ICON_TYPE_HIGHGRADE && type != ICON_TYPE_CHARA) return IntPoint();
    const Ground g = getIconGroundPos(type, width, height, leftSpace, rightSpace, bottomSpace, basePos, charaBasePos,
                                      flipped);
    // The centre of the diamond: halfway from left to right and from back to front. For the 64 x
    // 64 example of getIconGroundPos, x = 0 + 63 / 2 = 31 and y = 32 + 31 / 2 = 47.
    return IntPoint(g[3].x + (g[1].x - g[3].x) / 2, g[2].y + (g[0].y - g[2].y) / 2);
}

ItemBitmap::Ground ItemBitmap::getGroundPos(bool flipped) const {
    return getIconGroundPos(iconType, width, height, leftSpace, rightSpace, bottomSpace, basePos, charaBasePos,
                            flipped);
}

IntPoint ItemBitmap::getGenBasePos(bool flipped) const {
    return getIconGenBasePos(iconType, width, height, leftSpace, rightSpace, bottomSpace, basePos, charaBasePos,
                             flipped);
}

bool ItemBitmap::isMaterialUsedByItem(int32_t index) const {
    return std::any_of(frames.begin(), frames.end(), [&](const ItemFrames& f) { return f.isMaterialUsed(index); });
}

bool ItemBitmap::isMaterialUsedByObjects(int32_t index) const {
    for (int i = 0; i < objFrames.length(); ++i)
        if (objFrames.getItem(i).frames.isMaterialUsed(index)) return true;
    return false;
}

// One mirrored image frame is enough for true. trim uses this to keep the crop symmetric.
bool ItemBitmap::flips() const {
    for (const ItemFrames& f : frames)
        for (const auto& frame : f.items)
            if (frame->frameType() == ItemFrames::FRAMETYPE_IMAGE && frame->hFlip()) return true;
    return false;
}

// Joins the visible boxes of the materials shown for the given state. A state out of range, such
// as trim's -1, or one without frames takes in all materials; those meant only for objects are
// left out either way. Visibility is judged by the first palette.
Rect ItemBitmap::getFitRect(int when) const {
    Rect fit;
    const ItemFrames* shown = when >= 0 && when < 4 && frames[size_t(when)].length() > 0 ? &frames[size_t(when)] : nullptr;
    for (int32_t i = 0; i < length(); ++i) {
        const iconMaterial& m = dibMaterials[size_t(i)];
        if (m.forObjAnime || (shown && !shown->isMaterialUsed(i))) continue;
        fit.union_(m.getFitRect(colors.front()));
    }
    return fit;
}

// Crops the cached bitmaps to what is visible and records the margins, leaving width and height as
// they were. Returns false without building a cache when the type is not cropped or the box is
// already the full canvas, so the caller must build it then.
bool ItemBitmap::trim() {
    switch (iconType) {
    case ICON_TYPE_NORMAL: case ICON_TYPE_WALL: case ICON_TYPE_FLOOR: case ICON_TYPE_PICT: case ICON_TYPE_MAHJONG:
    case ICON_TYPE_PCARD: return false;
    default: break;
    }
    const Rect dot(width / 2, 0, width / 2 + 1, 1);
    Rect r = getFitRect(-1);
    if (r.isEmpty()) r = dot;
    if (r.isEqual(Rect(0, 0, width, height))) return false;
    // A mirrored frame must stay on the same axis, so both sides get the smaller margin. With
    // width 64 and a box from 10 to 60 the margins are 10 and 4; both become 4 and the box runs
    // from 4 to 60.
    if (iconType != ICON_TYPE_CHARA && flips()) {
        const int32_t n = std::min(r.left, width - r.right);
        r.left = n;
        r.right = width - n;
    }
    trimLeft = r.left;
    trimRight = width - r.right;
    trimTop = r.top;
    trimBottom = height - r.bottom;
    std::vector<Rect> crops;
    for (iconMaterial& m : dibMaterials) {
        Rect crop = r;
        if (m.forObjAnime) {
            crop = m.getFitRect(colors.front());
            if (crop.isEmpty()) crop = dot;
        }
        // Despite its type, trimRect holds four margins, not corners: a crop of (10, 8, 50, 60)
        // from 64 x 64 is stored as (10, 8, 14, 4).
        m.trimRect = Rect(crop.left, crop.top, width - crop.right, height - crop.bottom);
        crops.push_back(crop);
    }
    buildCache([&](size_t i) { return crops[i]; });
    return true;
}

// Unlike trim, this changes the materials themselves and not just the cached bitmaps. An empty or
// full-canvas rectangle changes nothing. Object-only materials keep their own trimRect.
void ItemBitmap::trimIn(const Rect& rect) {
    if (rect.isEmpty() || rect.isEqual(Rect(0, 0, width, height))) return;
    trimLeft = rect.left;
    trimRight = width - rect.right;
    trimTop = rect.top;
    trimBottom = height - rect.bottom;
    for (iconMaterial& m : dibMaterials) {
        m.trimIn(rect);
        if (!m.forObjAnime) m.trimRect = Rect(trimLeft, trimTop, trimRight, trimBottom);
    }
    buildCache();
}

void ItemBitmap::buildCache() {
    // Uses the whole front layer of each material; one without layers gets an empty rectangle.
    buildCache([this](size_t i) { return dibMaterials[i].items.empty() ? Rect() : dibMaterials[i].items.front().dib.clientRect(); });
}

// Replaces the whole cache with one new bitmap for each palette and material. Bitmaps handed out
// earlier stay valid through their shared pointers but keep the old pixels. cropOf is asked again
// for every palette, so it must return the same box for the same material.
void ItemBitmap::buildCache(const std::function<Rect(size_t material)>& cropOf) {
    _materials.assign(colors.size(), {});
    for (size_t p = 0; p < colors.size(); ++p)
        for (size_t i = 0; i < dibMaterials.size(); ++i)
            _materials[p].push_back(std::make_shared<rt::draw::BitmapData>(dibMaterials[i].buildBitmapRect(colors[p], cropOf(i))));
}

// The front view prefers the stored layout index; the back view goes straight to its frames.
// Anything missing or out of range ends at 0, even for an item without materials, where
// getMaterial then returns null.
int ItemBitmap::getLayoutIndex(bool back) const {
    if (!back && !indexOnLayout.empty() && indexOnLayout[0] >= 0 && indexOnLayout[0] < length()) return indexOnLayout[0];
    const ItemFrames& seq = frames[size_t(back ? ICON_WHEN_BACK : ICON_WHEN_NORMAL)];
    if (seq.length() == 0) return 0;
    const int32_t first = seq.getFirstMaterialIndex();
    return first >= 0 && first < length() ? first : 0;
}

// Without atrim this returns the shared cache bitmap, so a change to it is seen by every holder.
// With atrim a new bitmap is built on each call.
ItemBitmap::Bitmap ItemBitmap::getMaterial(int col, int idx, bool atrim) const {
    if (col < 0 || size_t(col) >= _materials.size() || idx < 0 || size_t(idx) >= _materials[size_t(col)].size())
        return nullptr;
    if (!atrim) return _materials[size_t(col)][size_t(idx)];
    const iconMaterial& m = dibMaterials.at(size_t(idx));
    // Measured with the first palette whatever col is, so all colour variants of a material come
    // out the same size. A fully transparent one gives a single pixel.
    Rect fit = m.getFitRect(colors.front());
    if (fit.isEmpty()) fit = Rect(0, 0, 1, 1);
    return std::make_shared<rt::draw::BitmapData>(m.buildBitmapRect(colors[size_t(col)], fit));
}

bool ItemBitmap::isPixelEmpty(int index) const {
    return index >= 0 && size_t(index) < pixelEmpty.size() && pixelEmpty[size_t(index)];
}

// ---- textures ----

rt::draw::BitmapData ItemBitmap::mirrorImage(const rt::draw::BitmapData& source) {
    rt::draw::BitmapData out(source.width(), source.height(), true);
    for (int y = 0; y < source.height(); ++y) {
        const uint32_t* from = source.pixels() + size_t(y) * size_t(source.width());
        // Rows are reversed one at a time, so 1 2 3 becomes 3 2 1 and the row order stays.
        std::reverse_copy(from, from + source.width(), out.pixels() + size_t(y) * size_t(source.width()));
    }
    return out;
}

// Registration and lookup both build the name here and so always agree. Texture name "a", palette
// 0, material 3, flipped gives "a_0_3_1".
std::string ItemBitmap::regionName(int palette, int index, bool flipped) const {
    return textureName + "_" + std::to_string(palette) + "_" + std::to_string(index) + "_" + (flipped ? "1" : "0");
}

// Keeps a pointer to the registry, which must outlive the lookups made through this item. Both it
// and the name are stored even when the palette is out of range and nothing is added.
void ItemBitmap::prepareTextures(TextureRegionList& registry, const std::string& texName, int palette, bool withFlip) {
    textureRegions = &registry;
    textureName = texName;
    if (palette < 0 || size_t(palette) >= _materials.size()) return;
    const std::vector<Bitmap>& list = _materials[size_t(palette)];
    for (size_t i = 0; i < list.size(); ++i)
        for (int flip = 0; flip <= (withFlip ? 1 : 0); ++flip) {
            const std::string region = regionName(palette, int(i), flip == 1);
            // An existing region is kept, which makes repeated calls cheap, but changed pixels
            // under the same name are not registered again.
            if (registry.findRegion(region) || !list[i] || list[i]->empty()) continue;
            // The plain region shares the cache bitmap, while the flipped one gets its own
            // mirrored copy.
            registry.addBitmapData(flip ? std::make_shared<rt::draw::BitmapData>(mirrorImage(*list[i])) : list[i], region);
        }
}

std::shared_ptr<rt::gpu::Texture> ItemBitmap::getTexture(int palette, int index, bool flipped) const {
    if (!textureRegions || !textureRegions->textureAtlas) return nullptr;
    return textureRegions->textureAtlas->getTexture(regionName(palette, index, flipped));
}

ItemBitmap::Bitmap ItemBitmap::getTextureBitmapData(int palette, int index, bool flipped) const {
    if (!textureRegions) return nullptr;
    auto region = textureRegions->findRegion(regionName(palette, index, flipped));
    return region ? region->bitmapData : nullptr;
}

ItemBitmap::Bitmap ItemBitmap::getBitmapDataFromTexture(const std::shared_ptr<rt::gpu::Texture>& texture) const {
    if (!textureRegions) return nullptr;
    auto region = textureRegions->findRegionFromTexture(texture);
    return region ? region->bitmapData : nullptr;
}

// ---- copies, comparison and changes ----

void ItemBitmap::copyModelTo(ItemBitmap& copy) const {
    // Leaves out the size, the materials and the cache, because clone and cloneIn fill those in
    // different ways. A new model field belongs here and in equals.
    copy.author = author;
    copy.authorName = authorName;
    copy.authorScreenName = authorScreenName;
    copy.name = name;
    copy.note = note;
    copy.colors = colors;
    copy.iconType = iconType;
    copy.itemType = itemType;
    copy.justSize = justSize;
    copy.leftSpace = leftSpace;
    copy.rightSpace = rightSpace;
    copy.bottomSpace = bottomSpace;
    copy.basePos = basePos;
    copy.tall = tall;
    copy.charaBasePos = charaBasePos;
    copy.indexOnLayout = indexOnLayout;
    copy.group = group;
    copy.skipOnFirst = skipOnFirst;
    copy.flipDisabled = flipDisabled;
    for (size_t i = 0; i < frames.size(); ++i) copy.frames[i].assign(frames[i]);
    copy.charaCond = charaCond;
    copy.charaCondTag = charaCondTag;
    copy.charaCondDirs = charaCondDirs;
    copy.charaCondObjDir = charaCondObjDir;
    copy.lastError = lastError;
    copy.trimLeft = trimLeft;
    copy.trimRight = trimRight;
    copy.trimTop = trimTop;
    copy.trimBottom = trimBottom;
    copy.objFrames.assign(objFrames);
}

std::shared_ptr<ItemBitmap> ItemBitmap::clone() const {
    auto copy = std::make_shared<ItemBitmap>();
    copyModelTo(*copy);
    copy->width = width;
    copy->height = height;
    copy->dibMaterials = dibMaterials;
    // The cache is copied, not rebuilt, because the crops chosen by trim would be lost in a plain
    // buildCache. Each bitmap is duplicated so that drawing on one item leaves the other alone.
    copy->_materials.assign(_materials.size(), {});
    for (size_t p = 0; p < _materials.size(); ++p)
        for (const Bitmap& b : _materials[p])
            copy->_materials[p].push_back(b ? std::make_shared<rt::draw::BitmapData>(*b) : nullptr);
    return copy;
}

std::shared_ptr<ItemBitmap> ItemBitmap::cloneIn(const Rect& rect) const {
    auto copy = std::make_shared<ItemBitmap>();
    copyModelTo(*copy);
    // Keeps the size within 0 and MAX_SIDE; a rectangle with right before left gives 0.
    copy->width = int32_t(std::clamp<int64_t>(rect.getWidth(), 0, MAX_SIDE));
    copy->height = int32_t(std::clamp<int64_t>(rect.getHeight(), 0, MAX_SIDE));
    for (const iconMaterial& m : dibMaterials) copy->dibMaterials.push_back(m.cloneIn(rect));
    // Needs both the palettes from copyModelTo and the cropped materials, so it comes last.
    copy->buildCache();
    return copy;
}

// Compares content, including the cached pixels and lastError, so two items with the same picture
// but different load messages are unequal.
bool ItemBitmap::equals(const ItemBitmap& o) const {
    auto sameCache = [&] {
        if (_materials.size() != o._materials.size()) return false;
        for (size_t p = 0; p < _materials.size(); ++p)
            if (!std::equal(_materials[p].begin(), _materials[p].end(), o._materials[p].begin(), o._materials[p].end(),
                            sameBitmap))
                return false;
        return true;
    };
    // Passing both end iterators makes lists of different lengths unequal instead of reading past
    // the shorter one. frames has a fixed size and needs only one.
    auto samePalettes = std::equal(colors.begin(), colors.end(), o.colors.begin(), o.colors.end(),
                                   [](const RGBQuads& a, const RGBQuads& b) { return a.equals(b); });
    auto sameMaterials = std::equal(dibMaterials.begin(), dibMaterials.end(), o.dibMaterials.begin(),
                                    o.dibMaterials.end(), [](const iconMaterial& a, const iconMaterial& b) { return a.equals(b); });
    auto sameFrames = std::equal(frames.begin(), frames.end(), o.frames.begin(),
                                 [](const ItemFrames& a, const ItemFrames& b) { return a.equals(b); });
    return sameCache() && samePalettes && sameMaterials && sameFrames &&
           std::tie(author, authorName, authorScreenName, name, note, width, height, iconType, itemType, justSize,
                    leftSpace, rightSpace, bottomSpace, basePos, tall, indexOnLayout, group, skipOnFirst, flipDisabled,
                    charaCond, charaCondTag, charaCondDirs, charaCondObjDir, lastError, trimLeft, trimRight, trimTop,
                    trimBottom) ==
               std::tie(o.author, o.authorName, o.authorScreenName, o.name, o.note, o.width, o.height, o.iconType,
                        o.itemType, o.justSize, o.leftSpace, o.rightSpace, o.bottomSpace, o.basePos, o.tall,
                        o.indexOnLayout, o.group, o.skipOnFirst, o.flipDisabled, o.charaCond, o.charaCondTag,
                        o.charaCondDirs, o.charaCondObjDir, o.lastError, o.trimLeft, o.trimRight, o.trimTop,
                        o.trimBottom) &&
           charaBasePos.equals(o.charaBasePos) && objFrames.equals(o.objFrames);
}

void ItemBitmap::stretch(double zoom) {
    const double w = width * zoom, h = height * zoom;
    // Written as a negated test because every comparison with NaN is false. The limit is MAX_SIDE
    // + 1 since the fraction is cut off below: 33 * 1.5 = 49.5 becomes 49. A refused zoom leaves
    // the materials untouched.
    if (!(w >= 0 && h >= 0 && w < MAX_SIDE + 1 && h < MAX_SIDE + 1)) return;   // NaN too
    for (iconMaterial& m : dibMaterials) m.stretch(zoom);
    width = int32_t(w);
    height = int32_t(h);
    buildCache();
}

void ItemBitmap::retouch(const std::function<void(iconMaterial&)>& change) {
    for (iconMaterial& m : dibMaterials) change(m);
    buildCache();
}

// Copies the rectangle of the source into this item at (dx, dy), pairing materials and layers by
// position and ignoring those without a partner. Source colours get new indexes, and their values
// go into the first palette.
void ItemBitmap::merge(int32_t dx, int32_t dy, const ItemBitmap& source, const Rect& rect) {
    std::array<int, 256> mapped;
    mapped.fill(-1);
    // New indexes start at the number of colours in use, which relies on those running from 0
    // without gaps. With 5 in use, source indexes 9 and then 2 become 5 and 6, and a later 9 is 5
    // again, in every layer and material.
    int next = numUsedColors();
    const size_t materialCount = std::min(dibMaterials.size(), source.dibMaterials.size());
    for (size_t m = 0; m < materialCount; ++m) {
        auto& to = dibMaterials[m].items;
        const auto& from = source.dibMaterials[m].items;
        for (size_t l = 0; l < std::min(to.size(), from.size()); ++l) {
            for (int32_t y = rect.top; y < rect.bottom; ++y)
                for (int32_t x = rect.left; x < rect.right; ++x) {
                    const uint8_t p = from[l].dib.getPixel(x, y);
                    // Index 255 is transparent and is also what getPixel gives outside the bitmap,
                    // so neither case overwrites the target.
                    if (p == 255) continue;
                    if (mapped[p] < 0) {
                        // Past the last opaque index the colours share it: index 255 stays transparent.
                        mapped[p] = std::min(next++, 254);
                        if (!colors.empty() && !source.colors.empty())
                            colors.front().setRGB(mapped[p], *source.colors.front().getRGB(p));
                    }
                    to[l].dib.setPixel(dx + x - rect.left, dy + y - rect.top, uint8_t(mapped[p]));
                }
        }
    }
}

// The same list passes through every material, so the result covers the whole item and keeps what
// the caller had already put in it.
void ItemBitmap::listUsedColors(std::vector<int>& list) const {
    for (const iconMaterial& m : dibMaterials) m.listUsedColors(list);
}

int ItemBitmap::numUsedColors() const {
    std::vector<int> list;
    listUsedColors(list);
    return int(list.size());
}
