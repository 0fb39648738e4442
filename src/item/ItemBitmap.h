#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "general/IntPoint.h"
#include "general/KeyArray.h"
#include "general/Rect.h"
#include "item/RGBQuads.h"
#include "item/frame/ItemFrames.h"
#include "item/iconMaterial.h"
#include "item/objframe/ObjFrameCollection.h"
#include "rt/draw/BitmapData.h"
#include "rt/net/RequestHandle.h"

class IniArray;
class ItemStream;
class TextureRegionList;
namespace rt::gpu {
class Texture;
}

// One portal item: the decoded model of its data container (palettes, materials, sequences,
// object definitions, settings) and the ARGB bitmaps built from it once per palette and
// material, which the players show.
//
// Item data comes from a server, so every stored size and count is checked before anything is
// allocated for it: loadFrom fails with a message for a value out of range, and the readers it
// calls throw for data that ends early or cannot be read.
class ItemBitmap {
public:
    static constexpr int ICON_WHEN_NORMAL = 0;
    static constexpr int ICON_WHEN_ACTION = 1;
    static constexpr int ICON_WHEN_BACK = 2;
    static constexpr int ICON_WHEN_BACKACTION = 3;

    static constexpr int ICON_TYPE_NORMAL = 0;
    static constexpr int ICON_TYPE_HIGHGRADE = 1;
    static constexpr int ICON_TYPE_TV = 2;
    static constexpr int ICON_TYPE_PICT = 3;
    static constexpr int ICON_TYPE_WALL = 4;
    static constexpr int ICON_TYPE_FLOOR = 5;
    static constexpr int ICON_TYPE_CHARA = 6;
    static constexpr int ICON_TYPE_MAHJONG = 7;
    static constexpr int ICON_TYPE_PCARD = 8;

    static constexpr int CHARA_ACTION_COND_DIR_TR = 1;
    static constexpr int CHARA_ACTION_COND_DIR_BR = 2;
    static constexpr int CHARA_ACTION_COND_DIR_TL = 4;
    static constexpr int CHARA_ACTION_COND_DIR_BL = 8;
    static constexpr int CHARA_ACTION_COND_OBJDIR_BOTH = 0;
    static constexpr int CHARA_ACTION_COND_OBJDIR_SAME = 1;
    static constexpr int CHARA_ACTION_COND_OBJDIR_FLIP = 2;

    // The container's frame, shared with every writer of the format.
    static constexpr const char* signature = "QuorvaneIcon";
    static constexpr uint8_t scramble = 0xA7;
    static constexpr int VERSION_MIN = 200;
    static constexpr int VERSION_MAX = 203;
    static constexpr size_t HEADER_BYTES = 19;   // signature, version digits, CRC
    // Bounds of what a container may ask for.
    static constexpr size_t MAX_PAYLOAD_BYTES = size_t(64) << 20;      // inflated
    static constexpr size_t MAX_CACHE_PIXELS = size_t(64) << 20;       // palettes x materials x canvas
    static constexpr int MAX_PALETTES = 256;
    static constexpr int32_t MAX_SIDE = DIB::MAX_SIDE;

    static constexpr uint32_t ICON_LINECOLOR1 = 0xFFA0A0;   // colour references, red in the low byte
    static constexpr uint32_t ICON_LINECOLOR2 = 0xC38888;
    static constexpr uint32_t ICON_BGCOLOR = 0xBDBD3C;

    using Ground = std::array<IntPoint, 4>;   // front, right, back, left
    using Bitmap = std::shared_ptr<rt::draw::BitmapData>;

    ItemBitmap();
    ~ItemBitmap();
    ItemBitmap(const ItemBitmap&) = delete;
    ItemBitmap& operator=(const ItemBitmap&) = delete;

    // Decodes an item record's keys. False with lastError for an empty or unreadable container
    // and for every value out of range; throws std::runtime_error for data shorter than the
    // header, a payload that does not inflate, a field past the end and an object block newer
    // than this reader knows. With skipbmp only the model is read, without pixels.
    bool loadFrom(const KeyArray& keys, bool skipbmp = false);
    // Loads a picture from an http or https address and makes the item from it; loading is true
    // until it ends, and onLoaded follows success.
    void loadFromFile(const std::string& url);
    bool loading() const { return _loading; }
    const std::string& loadError() const { return _loadError; }
    void loadFromBitmapData(const rt::draw::BitmapData& bitmap);

    int length() const { return int(dibMaterials.size()); }
    iconMaterial& getItem(int index) { return dibMaterials.at(size_t(index)); }
    const std::vector<std::vector<Bitmap>>& materials() const { return _materials; }

    // ---- geometry ----
    static Ground getIconGroundPos(int type, int32_t width, int32_t height, int32_t leftSpace, int32_t rightSpace,
                                   int32_t bottomSpace, int32_t basePos, const IntPoint& charaBasePos, bool flipped);
    static IntPoint getIconGenBasePos(int type, int32_t width, int32_t height, int32_t leftSpace, int32_t rightSpace,
                                      int32_t bottomSpace, int32_t basePos, const IntPoint& charaBasePos, bool flipped);
    Ground getGroundPos(bool flipped) const;
    IntPoint getGenBasePos(bool flipped) const;
    // The fit rectangle of the materials sequence when (0..3) shows, or of every material that
    // is not object-only for -1.
    Rect getFitRect(int when) const;
    bool trim();
    void trimIn(const Rect& rect);
    int getLayoutIndex(bool back) const;
    // The cached bitmap (shared: do not change it), or with atrim a new one cropped to the
    // material's fit rectangle; null for a palette or material out of range.
    Bitmap getMaterial(int col, int idx, bool atrim = false) const;
    bool isPixelEmpty(int index) const;

    void prepareTextures(TextureRegionList& registry, const std::string& name, int palette, bool withFlip = true);
    std::shared_ptr<rt::gpu::Texture> getTexture(int palette, int index, bool flipped) const;
    Bitmap getTextureBitmapData(int palette, int index, bool flipped) const;
    Bitmap getBitmapDataFromTexture(const std::shared_ptr<rt::gpu::Texture>& texture) const;

    std::shared_ptr<ItemBitmap> clone() const;
    std::shared_ptr<ItemBitmap> cloneIn(const Rect& rect) const;
    bool equals(const ItemBitmap& other) const;
    void stretch(double zoom);
    void retouch(const std::function<void(iconMaterial&)>& change);
    void merge(int32_t dx, int32_t dy, const ItemBitmap& source, const Rect& rect);
    void listUsedColors(std::vector<int>& list) const;
    int numUsedColors() const;

    // The picture mirrored left to right, in a new bitmap.
    static rt::draw::BitmapData mirrorImage(const rt::draw::BitmapData& source);

    // Material use by the item's four sequences and by its object definitions.
    bool isMaterialUsedByItem(int32_t index) const;
    bool isMaterialUsedByObjects(int32_t index) const;
    bool flips() const;

    std::string author;
    std::string authorName;
    std::string authorScreenName;
    std::string name;
    std::string note;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<RGBQuads> colors;
    int32_t iconType = 0;
    int32_t itemType = 0;
    bool justSize = false;
    int32_t leftSpace = 0;
    int32_t rightSpace = 0;
    int32_t bottomSpace = 0;
    int32_t basePos = 0;
    int32_t tall = 0;
    IntPoint charaBasePos;
    std::vector<int32_t> indexOnLayout;
    std::vector<iconMaterial> dibMaterials;
    std::string group;
    bool skipOnFirst = false;
    bool flipDisabled = false;
    std::array<ItemFrames, 4> frames;
    int32_t charaCond = 0;
    std::string charaCondTag;
    int32_t charaCondDirs = 0;
    int32_t charaCondObjDir = 0;
    std::string lastError;
    int32_t trimLeft = 0;
    int32_t trimRight = 0;
    int32_t trimTop = 0;
    int32_t trimBottom = 0;
    ObjFrameCollection objFrames;
    TextureRegionList* textureRegions = nullptr;
    std::string textureName;
    std::vector<bool> pixelEmpty;
    std::function<void(ItemBitmap&)> onLoaded = [](ItemBitmap&) {};

private:
    // The counts the settings give, which the payload's blocks are read by.
    struct Counts {
        int32_t materials = 0;
        int32_t colors = 0;
        int32_t otherColors = 0;
        int32_t lastWhen = ICON_WHEN_ACTION;
    };

    bool fail(std::string message);
    Counts readSettings(const IniArray& ini);
    // The first bound the counts break, or "" when they are within what can be decoded.
    std::string checkBounds(const Counts& counts, size_t payloadLeft) const;
    void readPayload(ItemStream& s, const Counts& counts, int ver, bool skipbmp);
    void readPalettes(ItemStream& s, const Counts& counts);
    void markObjectMaterials();
    void buildCache();                                  // uncropped, every palette
    void buildCache(const std::function<Rect(size_t material)>& cropOf);
    std::string regionName(int palette, int index, bool flipped) const;
    void copyModelTo(ItemBitmap& copy) const;

    std::vector<std::vector<Bitmap>> _materials;
    rt::net::RequestHandle _request;
    bool _loading = false;
    std::string _loadError;
};
