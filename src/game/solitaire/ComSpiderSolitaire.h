#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/Command.h"
#include "rt/gpu/EventDispatcher.h"

namespace rt::gpu {
class Texture;
class TextureAtlas;
}

// The Spider game command, made by the command list for type 81. It never finishes: the list
// hands it every frame. This first form holds back screen-size changes until its table is set up,
// clears the black overlay on its first frame, keeps the player's nine settings, and takes up a
// stored game so that saving gives it back unchanged; dealing and play come with the game itself.
// Its first construction loads the card atlas for the run, large or small by the screen size.
class ComSpiderSolitaire : public Command {
public:
    static constexpr int STEP_INIT = 0;
    static constexpr int STEP_CLEARSTAGE = 500;
    static constexpr int STEP_PREPAREBG = 800;
    static constexpr int STEP_PREPAREBG2 = 850;
    static constexpr int STEP_CHOOSELEVEL = 900;
    static constexpr int STEP_CHOOSELEVEL2 = 950;
    static constexpr int STEP_PREPARESTAGE = 1000;
    static constexpr int STEP_MAIN = 2000;
    static constexpr int STEP_IDLE = 55000;

    static constexpr int PLAYING_NONE = 0;
    static constexpr int PLAYING_PLAY = 1;
    static constexpr int PLAYING_PAUSED = 2;

    static constexpr int LAYOUTTYPE_LEFT = 0;
    static constexpr int LAYOUTTYPE_RIGHT = 1;

    static inline const std::string TEXTURE_S = "texture_s";
    static inline const std::string TEXTURE_M = "texture_m";
    static constexpr int LARGE_SHORT_SIDE = 640;
    static constexpr int LARGE_LONG_SIDE = 960;

    explicit ComSpiderSolitaire(CommandList* owner);

    // Whether a screen of that size counts as large, in either orientation.
    static bool isLargeScreen(int width, int height);
    // Drops the class-wide atlas, so that the next construction chooses and loads it again
    // (teardown and tests; the game keeps it for the whole run).
    static void releaseAtlas();
    static const std::shared_ptr<rt::gpu::TextureAtlas>& textureAtlas() { return _textureAtlas; }

    void update() override;
    std::string playStatus() const override;
    void saveConfigToArray(std::vector<std::string>& data) override;
    void loadConfigFromXml(const rt::xml::Document& data) override;

    // The game's own dispatcher: "quorvane_saveconfig" goes out here.
    rt::gpu::EventDispatcher::ListenerPtr addEventListener(const std::string& type, rt::gpu::EventDispatcher::ListenerPtr listener);
    void removeEventListener(const std::string& type, const rt::gpu::EventDispatcher::ListenerPtr& listener);

    int playing() const { return _playing; }
    bool largeScreen() const { return _largeScreen; }
    const std::shared_ptr<rt::gpu::Texture>& particleTexture() const { return _particleTexture; }
    int currentStep() const { return step; }

    // The player's settings, with the defaults a first start shows.
    int statusLayout = LAYOUTTYPE_RIGHT;
    bool statusSmartCardLayout = false;
    bool statusSlideSelection = true;
    bool statusUndoWithBackButton = true;
    bool statusShowHideToolbarByTouchScreen = true;
    double statusBgmVolume = 0.5;
    double statusSeVolume = 0.5;
    int statusWallpaper = -8;
    int statusCardback = 0;

    // The native stage size at the first construction, kept for the run.
    static inline int SCRSIZE_CX = 0;
    static inline int SCRSIZE_CY = 0;

private:
    // Class-wide for the run: the atlas picture and its regions.
    static inline std::shared_ptr<rt::gpu::Texture> _texture;
    static inline std::shared_ptr<rt::gpu::TextureAtlas> _textureAtlas;

    void prepareAtlas();
    static std::shared_ptr<rt::gpu::TextureAtlas> loadAtlas(const std::string& name);
    void loadStatistics() {}   // the personal records of the three levels come with the records screen
    void stepInit();
    void stepChooseLevel2();
    void stepPrepareStage();
    bool restoreGame(const std::string& record);

    bool _largeScreen = false;
    std::shared_ptr<rt::gpu::Texture> _particleTexture;
    int _playing = PLAYING_NONE;
    std::string _savedGame;          // the game in play as saved-game text, one element a line
    rt::gpu::EventDispatcher _eventDispatcher;
};
