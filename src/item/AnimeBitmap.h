#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "general/IntPoint.h"
#include "general/Rect.h"
#include "item/frame/OpacityFade.h"
#include "item/frame/RepeatStacks.h"
#include "item/objframe/IconFrameGenerator.h"
#include "rt/draw/BitmapData.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"

class ItemBitmap;
class ItemFrame;
class ItemFrames;
namespace rt::gpu {
class Texture;
}

// The item player: a sprite that runs one of an item's four frame sequences in time and shows
// the material of the current IMAGE record through one of the item's palettes, mirrored or not,
// fading its own opacity as OPACITY records ask.
//
// One update steps through at most as many records as the sequence holds, so a script that
// only jumps or loops without delays cannot hang the frame.
class AnimeBitmap : public rt::gpu::Sprite {
public:
    AnimeBitmap();
    ~AnimeBitmap() override;

    void loadFrom(std::shared_ptr<ItemBitmap> iBmp);
    // New item data that loads a picture from a web address; once it has loaded, the player
    // shows it and plays.
    void loadFromFile(const std::string& url);
    void loadFromBitmapData(const rt::draw::BitmapData& bd);
    // Swaps the item data under a playing player, which goes on at the same place in the new
    // data's sequence.
    void replaceItems(std::shared_ptr<ItemBitmap> iBmp);
    const std::shared_ptr<ItemBitmap>& itemBitmap() const { return items; }

    int curWhen() const { return _curWhen; }
    // With item data: selects that sequence, rewinds it and shows its first image.
    void setCurWhen(int n);
    bool hFlip() const { return _hFlip; }
    void setHFlip(bool value);
    int color() const { return _color; }
    void setColor(int value) { _color = value; }
    int curAlpha() const { return _curAlpha; }
    void setCurAlpha(int value);
    void setOpacity(int aopa, int atime);
    int32_t restartTime = 0;
    int32_t eventMaxTime = 0;

    const ItemFrame* curFrame() const;
    bool curHFlip() const;

    void rewind();
    void play();
    void stop();
    bool playing() const { return static_cast<bool>(_frameListener); }
    void update(int tm);
    void updateImage(int time);
    void resetBitmap(int idx);

    // The bitmap behind the current image: from the player's own textures, or from the item's
    // texture registry when it draws from an atlas; null without an image.
    const rt::draw::BitmapData* curBitmapData() const;
    Rect clientRect() const;
    // The current image's rectangle in the parent's coordinates (the player's own scale not
    // applied); without an image the item's whole frame where it would be drawn.
    Rect scrRect() const;
    // The centre of the current image, or of the item's frame, within the player.
    rt::gpu::Point centerPos() const;
    // The point in the player's own coordinates lies within the current image's rectangle (left
    // and top edges in, right and bottom out), however transparent the picture is there; amin
    // plays no part.
    bool hitPixel(double x, double y, int amin = 64) const;
    bool hasAction(int n) const;
    IconFrameGenerator* generator() const { return _generator.get(); }
    // Stops playing, removes the image, frees the textures and disposes of the sprite.
    virtual void finalize();

    std::shared_ptr<ItemBitmap> items;
    ItemFrames* curFrames = nullptr;
    int index = -1;
    int playCount = 0;
    bool finished = false;
    const ItemFrame* lastImageFrame = nullptr;
    Rect fitRect;
    bool scanFitRect = true;
    IntPoint offset;
    bool forChara = false;
    bool paused = false;
    int curBitmapIndex = -1;
    std::shared_ptr<rt::gpu::Image> curBitmap;

protected:
    virtual void onPlayFinished() {}

private:
    void releaseResources();
    void freeTextures();
    // Where the item's whole frame lies within the player when it shows no image.
    IntPoint frameOrigin() const;
    void takeGenBase();
    bool step(int& tm);                 // one record; false when stepping stops
    void enter();                       // the record at index takes effect
    void endPass();
    void finish();
    void generate(const ItemFrame& f);
    void dropGenerator();
    void placeObjects();
    void placeObject(GenObj& p);
    void waitStep(int tm);
    void removeImage();
    std::shared_ptr<rt::gpu::Texture> textureFor(int col, int idx, bool flipped, bool anyPalette = true);

    int _curWhen = 0;
    bool _hFlip = false;
    int _color = 0;
    int _curAlpha = 255;
    int64_t _delayLeft = 0;
    int32_t _passCount = 0;
    int64_t _playStart = 0;
    int _lastRepeatPoint = -1;
    RepeatStacks _repeatStacks;
    bool _waiting = false;
    int64_t _waitLeft = 0;
    int _waitIndex = -1;
    int _idleIndex = -1;
    OpacityFade _fade;
    bool _stopStepping = false;
    std::unique_ptr<IconFrameGenerator> _generator;
    IntPoint _genBase;
    std::map<std::tuple<int, int, bool>, std::shared_ptr<rt::gpu::Texture>> _textures;
    rt::gpu::EventDispatcher::ListenerPtr _frameListener;
};
