#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/CommandList.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/gpu/TextField.h"

namespace rt::gpu {
class Scene;
}
namespace rt::store {
class LocalStore;
}
namespace rt::xml {
class Document;
}

// The application's entry object: sets up the stage, sizes the game area, starts the scene
// graph with its two layers, shows "Please Wait..." while the game loads, runs the per-frame
// loop that drives the command list, finishes screen resizes, and saves and exits when the
// application is sent to the background. The game area always follows the device's full
// screen (free-size mode) and the ad banner floats over it.
class Main {
public:
    // The game area: also the size of the scene graph's stage and viewport.
    static inline int32_t GAMESCR_CX = 0;
    static inline int32_t GAMESCR_CY = 0;
    static inline int32_t DEVICE_CX = 320;
    static inline int32_t DEVICE_CY = 480;

    // A frame step never reaches the game as longer than this.
    static constexpr int64_t MAX_FRAME_MS = 1000;

    // The stored records: the settings with the game's configuration, the game in progress,
    // and a game-status text carried from run to run.
    static inline const std::string RECORD_SETTING = "setting";
    static inline const std::string& RECORD_SAVE = CommandList::PLAY_STATUS_RECORD;
    static inline const std::string RECORD_GAME = "game";
    // The game this application is, in the asset folder.
    static inline const std::string GAME_TEXT_NAME = "game/spider.ini";

    explicit Main(rt::app::Application& app);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    bool isDevicePortrait() const;

    // What the "game" record is written with: the game status without the envelope it was read in.
    static std::string gameContent(const std::string& gameStatus);

private:
    void init();
    void initApp();
    void resetScreenSize();
    rt::gpu::Rectangle getViewPort() const;
    void onGpuStart();
    void onGpuTimer();
    void showItemToolTips();
    static std::string embeddedGameText();
    void loadGameFromWeb(const std::string& src);
    void loadGameData(const std::string& src);
    void addGameCommand();
    void onItemLoaded();
    void resetPosition();
    void onTimer();
    void onStageResize();
    void doStageResize();
    void onApplicationActive();
    void onApplicationDeactive();
    void onApplicationExit();
    void loadStatus();
    std::optional<std::string> readRecord(const std::string& name) const;
    void readSetting(const std::string& text);
    void saveStatus();
    void savePlayStatus();
    std::string settingContent() const;
    void saveToStorage(const std::string& name, const std::string& content);
    void rebuildAd();
    void reloadAd();

    rt::app::Application& _app;
    std::unique_ptr<CommandList> _commandList;
    std::unique_ptr<rt::store::LocalStore> _store;
    std::unique_ptr<rt::xml::Document> _configXml;   // the stored "setting" record as read at start
    int64_t _beforeTime = 0;
    rt::gpu::Point _screenSize;
    rt::gpu::Point _screenScale{1, 1};
    std::shared_ptr<rt::gpu::TextField> _textWait;
    int32_t _stageResized = 0;
    int32_t _callStageResize = 0;
    bool _systemIdleMode = false;       // the device's keep-awake state before start-up changed it

    std::unique_ptr<rt::gpu::Scene> _gpu;
    rt::gpu::EventDispatcher::ListenerPtr _stageResizeListener;
    rt::gpu::EventDispatcher::ListenerPtr _roomLoaded;
    rt::gpu::EventDispatcher::ListenerPtr _gameSave;
    rt::gpu::EventDispatcher::ListenerPtr _gameSaveConfig;
    rt::app::Subscription _frameHandler;
    rt::app::Subscription _firstFrame;
    rt::app::Subscription _startTimer;
    rt::app::Subscription _webViews;
    rt::app::Subscription _httpPoll;
    rt::app::Subscription _soundFeed;
    rt::app::Subscription _activate;
    rt::app::Subscription _deactivate;
    rt::app::Subscription _exiting;
};
