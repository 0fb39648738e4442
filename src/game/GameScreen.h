#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "rt/gpu/Rectangle.h"

namespace rt::app {
class Application;
}
namespace rt::draw {
class TextField;
}
namespace rt::gpu {
class Image;
class Scene;
}
class Baloon;
class CommandList;
class GameSound;
class MessageBox;
class GpuSprite;
class Main;
class RoomViewer;
class ScrBase;
class TextureRegionList;

// The all-static hub every subsystem reads: the display layers and the scene graph, the published
// game-area size, orientation, language and font, the audio levels with the framework's music,
// the frame time, the player's identity, the command list and the shared texture regions.
// Its state lives for the whole run; reset() puts it back to its defaults (teardown, tests).
class GameScreen {
public:
    GameScreen() = delete;

    // Device screen rectangle (0, 0, width, height); set at every screen sizing.
    static inline rt::gpu::Rectangle screenRect;

    static constexpr int32_t CAPTION_HALIGN_LEFT = -1;
    static constexpr int32_t CAPTION_HALIGN_CENTER = -2;
    static constexpr int32_t CAPTION_HALIGN_RIGHT = -3;
    static constexpr int32_t CAPTION_VALIGN_TOP = -1;
    static constexpr int32_t CAPTION_VALIGN_MIDDLE = -2;
    static constexpr int32_t CAPTION_VALIGN_BOTTOM = -3;

    // Audio levels. A setter given the value already held does nothing; otherwise the framework
    // music takes the new volume at once.
    static double volume() { return _volume; }
    static void setVolume(double value);
    static inline double saveVolume = 0.1;          // kept by the system bar's mute while muted
    static double directBGMVolume() { return _directBGMVolume; }   // >= 0 replaces the computed music volume
    static void setDirectBGMVolume(double value);
    static double BGMVolume() { return _BGMVolume; }               // music on/off factor
    static void setBGMVolume(double value);
    static double BGMFadeVolume() { return _BGMFadeVolume; }       // music fade factor
    static void setBGMFadeVolume(double value);

    static inline bool captionEmbedFonts = false;   // texts use the embedded font (Japanese)
    static inline std::string fontFace = "_ゴシック";
    static inline std::string lang = "";            // "" Japanese, "en" English

    // The published game area: 0 until the room has loaded, then after each finished resize.
    static inline int32_t scrWidth = 0;
    static inline int32_t scrHeight = 0;

    static inline std::shared_ptr<ScrBase> scrBase;         // the overlay layer, above the room
    static inline std::shared_ptr<RoomViewer> roomViewer;   // the room layer
    static inline std::shared_ptr<GameSound> soundBGM;      // the framework's current music
    static inline int32_t curBGM = 0;

    // Ms of the current frame step (at most 1000, 0 while paused), stored after the command
    // list's update: code inside that update sees the previous frame's time.
    static inline int32_t curTime = 0;

    static inline bool paiDark = true;
    static inline bool effectLow = false;
    static inline std::string nickname;
    static inline std::string mobileid;
    static inline int32_t bestScore = 0;
    static inline bool zoomEnabled = true;
    static bool roomPosFixed() { return _roomPosFixed; }
    static void setRoomPosFixed(bool value);
    static inline bool isPortrait = true;

    // Not owned here: the shell owns the command list, the scene graph and itself.
    static inline CommandList* commands = nullptr;
    static inline Main* spriteBase = nullptr;
    static inline rt::gpu::Scene* gpu = nullptr;
    static inline std::shared_ptr<GpuSprite> gpuBase;       // the scene graph's root, set when it joins the stage
    static inline std::shared_ptr<TextureRegionList> textureRegions;

    static inline bool BGM_ON = true;
    static inline bool SE_ON = true;

    // Builds the overlay layer, the room layer and the texture-region registry; the shell adds
    // the layers to the scene graph's root itself; createsysbar puts the system bar on the overlay.
    static void initialize(bool makeBase = true, bool createsysbar = true, double dy = 0, bool mkroom = true);
    static void update() {}
    static void initialize3D() {}
    static void setBaseStyle(const std::string&, const std::any&) {}
    static bool is3D() { return false; }

    // Stops the current framework music and starts music n (1..28); any other n only stops it.
    static void playBGM(int32_t n);

    // The device stage key listeners, web views and native overlays attach to.
    static rt::app::Application* nativeStage();
    static void setNativeStage(rt::app::Application* stage) { _nativeStage = stage; }

    // Forwarded to the overlay layer; an error before initialize().
    static std::string systemInfo();
    static void setSystemInfo(const std::string& text);

    // --- the caption service: one large caption above the black fade ---
    // Set the format first, then the text; "" clears the caption (fading out over captionFadeTime).
    // Captions are HTML of the text fields' subset; wrap outside text in htmlOf.
    static inline double captionSize = 14;               // px; 0: the largest of 60..10 that fits
    static inline uint32_t captionColor = 0xFFFFFF;
    static inline int32_t captionHAlign = CAPTION_HALIGN_CENTER;   // or an x
    static inline int32_t captionVAlign = CAPTION_VALIGN_MIDDLE;   // or a y
    static inline int32_t captionMargin = 10;
    static inline double captionAlpha = 1;
    static inline double captionGlow = 0;               // > 0 blur px; < 0 times the font size
    static inline uint32_t captionGlowColor = 0;
    static inline double captionFadeTime = 1;           // s; <= 0 shows and removes at once
    static inline std::string captionTweenType;         // "slideup", "slidedown", "slideleft", "slideright"; else a fade
    static std::string caption();
    static void setCaption(const std::string& text);
    static void captionFormat(double sz = 14, uint32_t col = 0xFFFFFF, int32_t hal = CAPTION_HALIGN_CENTER,
                              int32_t val = CAPTION_VALIGN_MIDDLE, int32_t mgn = 10, double al = 1, double glow = 0,
                              uint32_t glowCol = 0, const std::string& tween = "", double fadetm = 1);
    static bool captionTweening();
    static const std::shared_ptr<rt::gpu::Image>& textFieldImage();
    static const std::shared_ptr<rt::draw::TextField>& textField();
    // A caption text that shows plain text literally, markup included.
    static std::string htmlOf(const std::string& plainText);

    // The shared message box and balloon on the overlay layer; create returns the existing one.
    static inline std::shared_ptr<MessageBox> mesBox;
    static inline std::shared_ptr<Baloon> baloon;
    static std::shared_ptr<MessageBox> createMesBox();
    static void deleteMesBox();
    static std::shared_ptr<Baloon> createBaloon();
    static void deleteBaloon();

    // Re-places the message box and the caption after the game area changed.
    static void scrSizeChanged();

    static void reset();

private:
    static void updateBGMVolume();

    static inline double _volume = 0.1;
    static inline double _directBGMVolume = -1;
    static inline double _BGMVolume = 1;
    static inline double _BGMFadeVolume = 1;
    static inline bool _roomPosFixed = false;
    static inline rt::app::Application* _nativeStage = nullptr;
};
