#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/solitaire/spider/SettingsView.h"
#include "rt/codec/Bytes.h"
#include "rt/gpu/EventDispatcher.h"

class ComMobileSolitaire;
class GpuMenu;
class GpuRadioDialog;
class SpiderToolbar;
class StatisticsView;

// The screens that stand over the Spider table: the main menu and the Retry question it can ask,
// the New Game dialog, the settings, My Records, help and the portal's web pages. It owns them
// and their listeners, hides the ad banner and pauses play while one is open, and keeps the step
// to go back to; what closing each means for the game (a retry, a new deal, settings to apply,
// play going on) it hands to the command through its Host.
class SpiderScreens {
public:
    // What the screens ask of the command around them.
    class Host {
    public:
        virtual void returnToStep(int step) = 0;
        // The game in play is dealt again, counted lost when it had moves.
        virtual void retryGame() = 0;
        // A new deal of that many suits, the game in play counted lost when it had moves.
        virtual void newGame(int level) = 0;
        virtual void pausePlay() = 0;
        virtual void resumePlay() = 0;
        virtual void applySettings(const SettingsView::Changes& changes) = 0;

    protected:
        ~Host() = default;
    };

    // Told over the table when World Ranking or Apps has no address to open, and play goes on.
    static inline const std::string NO_SERVER_MESSAGE =
        "World Ranking needs a score server.\nSet its address in\nSPIDER_SERVER_URL.";
    static inline const std::string NO_SERVER_MESSAGE_JA =
        "ワールドランキングには\nスコアサーバーが必要です。\nSPIDER_SERVER_URL に\nアドレスを設定してください。";
    static inline const std::string NO_MAKER_MESSAGE =
        "No maker's site is set, so there is\nno page of more apps. Set its\naddress in SPIDER_MAKER_URL.";
    static inline const std::string NO_MAKER_MESSAGE_JA =
        "メーカーのサイトが設定されていないため、\nアプリのページを開けません。\nSPIDER_MAKER_URL に\nアドレスを設定してください。";
    static constexpr double NO_PAGE_MESSAGE_SECONDS = 3;

    SpiderScreens(ComMobileSolitaire& table, SpiderToolbar& toolbar, Host& host);
    ~SpiderScreens();
    SpiderScreens(const SpiderScreens&) = delete;
    SpiderScreens& operator=(const SpiderScreens&) = delete;

    // The main menu is built once, when a scene stands.
    void buildMenu();
    // Opens the main menu over the parked step backStep, Retry Game offered only in play; false
    // when there is no menu.
    bool openMainMenu(int backStep, bool inPlay);
    // The New Game dialog, level's row checked; nothing while it is open.
    void chooseLevel(bool cancelable, int level);
    void openSettings();
    void showPausedPage(const std::string& page, const std::vector<rt::codec::Bytes>& pictures,
                        const std::vector<std::string>& names, int backStep);
    bool openHelp(int backStep);
    // The settings follow the table's new card size.
    void relayout();
    // Closes every screen but the main menu, without what closing it would do.
    void dispose();

    // The world-ranking page for a screen of that density and size.
    static std::string worldRankingAddress(double dpi, int stageWidth, int stageHeight);

    int backStep() const { return _backStep; }
    bool mainMenuShown() const;
    const std::shared_ptr<GpuMenu>& menu() const { return _menu; }
    const std::shared_ptr<GpuMenu>& menuRetry() const { return _menuRetry; }
    const std::shared_ptr<GpuRadioDialog>& radioDialog() const { return _radioDialog; }
    const std::shared_ptr<SettingsView>& settingsView() const { return _setting; }
    const std::shared_ptr<StatisticsView>& statisticsView() const { return _statistics; }

private:
    void onMenuClosed(rt::gpu::Event& event);
    void retryGame();
    void onMenuRetryClosed(rt::gpu::Event& event);
    void onRadioDialogClosed(rt::gpu::Event& event);
    void onSettingsClosed(const SettingsView::Changes& changes);
    void openStatistics();
    void onStatisticsClosed();
    void openWebPage(const std::string& tag);
    void onWebClose(int backStep);
    static void hideBanner();
    static void showBanner();

    ComMobileSolitaire& _table;
    SpiderToolbar& _toolbar;
    Host& _host;
    int _backStep;
    std::shared_ptr<GpuMenu> _menu;
    rt::gpu::EventDispatcher::ListenerPtr _menuClosed;
    std::shared_ptr<GpuMenu> _menuRetry;
    std::shared_ptr<GpuRadioDialog> _radioDialog;
    std::shared_ptr<SettingsView> _setting;
    rt::gpu::EventDispatcher::ListenerPtr _settingBgmVolume;
    rt::gpu::EventDispatcher::ListenerPtr _settingSeVolume;
    std::shared_ptr<StatisticsView> _statistics;
    rt::gpu::EventDispatcher::ListenerPtr _webClose;
};
