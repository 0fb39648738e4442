#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PortalLinkButton.h"
#include "game/PortalRequests.h"
#include "game/TitlePictures.h"
#include "game/WebViewRecord.h"
#include "rt/app/Application.h"
#include "rt/gpu/EventDispatcher.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Rectangle.h"
#include "rt/net/RequestHandle.h"
#include "rt/tween/Handle.h"
#include "rt/web/WebView.h"

class Command;
class GameSetting;
class GameSound;
class HiscorePage;
class ItemBoard;
class IconBanner;
class KeyArray;
class QuorvaneButton;
class RecommendViewList;
namespace rt::gpu {
class Sprite;
}
namespace rt::xml {
class Element;
}

// The game-flow engine: holds the game's commands, makes them by type number, prepares them and
// steps its own machine once per frame, driving the current command in the main step. It also
// holds the values the shell and the commands share and relays application activation.
class CommandList {
public:
    static constexpr int COMMANDTYPE_MIN = 0;
    static constexpr int COMMANDTYPE_GAMECLEAR = 4;
    static constexpr int COMMANDTYPE_SPIDERSOLITAIRE = 81;
    static constexpr int COMMANDTYPE_MAX = 84;

    static constexpr int GAMERESULT_NONE = 0;
    static constexpr int GAMERESULT_SUCCESS = 1;
    static constexpr int GAMERESULT_FAIL = 2;
    static constexpr int GAMERESULT_TERMINATED = 3;
    static constexpr int UNTIL_REPLAY_TIME = 0;

    CommandList();
    ~CommandList();
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;

    // --- the list ---
    int length() const { return static_cast<int>(items.size()); }
    std::shared_ptr<Command> getItem(int n) const;           // null outside the list
    std::shared_ptr<Command> createCommand(int ctype);       // null for a type without a class
    std::shared_ptr<Command> add(int ctype);
    void addCommand(std::shared_ptr<Command> com);
    std::shared_ptr<Command> insert(int n, int ctype);
    void clear();
    std::shared_ptr<Command> copyCommand(const Command& p);
    int indexOf(const Command* p) const;
    void move(int curIndex, int newIndex);
    void removeObject(const Command* p);
    void remove(int idx);

    // --- driving ---
    void loadFromXml(const rt::xml::Element& xml);
    void listupItemUrls(KeyArray& urls);
    void prepare();
    void rewind();
    void update(int curtime);
    void scrSizeChanged();
    void savePlayStatus();
    void playSound(const std::shared_ptr<GameSound>& snd, bool se);
    void appActive();
    void appDeactive();
    void resetWindowPosition();
    std::string getSeedStr() const;
    void terminateGame();
    void resetScreenScale();
    void refreshRankingFrame() {}

    // --- the count-down board ---
    // A 600-px board; see createItemBoardEx.
    void createItemBoard(bool multi, double ht);
    // Nothing when a board of that layout is held; otherwise a new board, placed by the words
    // ("left", "center", "right"; "top", "bottom"; "" keeps the board's own), starts at 30:00
    // on the overlay as a stay-top control and slides in.
    void createItemBoardEx(bool multi, double wd, double ht, const std::string& posx = "", const std::string& posy = "");
    void deleteItemBoard();

    rt::gpu::EventDispatcher& eventDispatcher() { return _eventDispatcher; }

    // A framework button of style atype scaled by ascale, centred across pr (or the game area)
    // at y dy, with onclk as its click callback. Unless the overlay is paused or fadein is false
    // it fades in over 0.6 s. It goes into pr, or without pr onto the overlay as a stay-top
    // control; without either it is returned unplaced.
    std::shared_ptr<QuorvaneButton> createImageButton(int atype, double dy, rt::gpu::EventDispatcher::Listener onclk,
                                                      const std::shared_ptr<rt::gpu::Sprite>& pr = nullptr,
                                                      bool fadein = true, double ascale = 1);
    // A round text button 160 by 40 (font 20) centred across pr or the game area at y dy; with
    // ani it fades in over 0.6 s.
    std::shared_ptr<QuorvaneButton> createBigButton(const std::string& str, double dy, rt::gpu::EventDispatcher::Listener onclk,
                                                    const std::shared_ptr<rt::gpu::Sprite>& pr = nullptr, bool ani = true);
    // Removes a button made by either of the two: callback, stay-top place and all.
    void deleteBigButton(std::shared_ptr<QuorvaneButton>& btn);

    // --- the framework's screens ---
    // The game-over buttons Replay, High scores and Menu; nothing while Replay exists. adelay is not used.
    void createReplayButton(int adelay = UNTIL_REPLAY_TIME);
    void backTitle();
    void resetTitleButtonPos();
    // The button that opens the portal's home page; made once. No dx or dy: the lower right corner.
    std::shared_ptr<QuorvaneButton> createQuorvanenet(const std::shared_ptr<rt::gpu::Sprite>& pr = nullptr,
                                                      std::optional<double> dx = std::nullopt,
                                                      std::optional<double> dy = std::nullopt, double fadetm = 0.5);
    void deleteQuorvanenet(double fadetm = 0.5);
    const std::shared_ptr<QuorvaneButton>& quorvanenet() const { return _portalLink.button(); }
    const std::shared_ptr<rt::gpu::Sprite>& sprOption() const { return _sprOption; }
    const std::shared_ptr<QuorvaneButton>& btnOptionBack() const { return _btnOptionBack; }
    const std::shared_ptr<QuorvaneButton>& btnReplay() const { return _btnReplay; }
    const std::shared_ptr<QuorvaneButton>& btnLanguage() const { return _btnLang; }

    // --- portal pages and requests ---
    // The high-score page over the game; bkfunc is its Back action. addback adds the Back strip,
    // addwebclose lets the page close itself through a "?closewin" address.
    void createHiscore(std::function<void()> bkfunc, bool addback = true, bool addwebclose = false);
    void removeHiscore();
    const HiscorePage* hiscorePage() const { return _hiscore.get(); }
    void sendPlaying();          // the play report, while sendPlayReport is on and a game id is known
    void showRecommend();        // asks for the recommended games; the replay buttons follow
    const std::shared_ptr<RecommendViewList>& recommendList() const { return _portal.recommendList(); }

    // --- web views and the ad icon banner (device pixels) ---
    // A web view over the game area less the margins, each times the zoom (by default the screen
    // against 320 by 480), with the density for portal pages. The caller loads and disposes it.
    WebViewRecord createWebView(int mgnl, int mgnt, int mgnr, int mgnb, std::optional<rt::gpu::Point> zm = std::nullopt);
    WebViewRecord createWebViewRect(const rt::gpu::Rectangle& rc);
    // The banner page in the icon form, in a full-width strip whose lower edge is at dy on the
    // 320 by 480 reference screen; or at rc, in the half-banner form when half is set. False when
    // the page could not be written: there is then no banner.
    bool createIconBanner(double dy = 380);
    bool createIconBannerY(const rt::gpu::Rectangle& rc, bool half);
    void deleteIconBanner();
    std::shared_ptr<rt::web::WebView> webView() const;
    std::optional<rt::web::Viewport> webViewRect() const;   // none while there is no banner

    // True once an error from a command's update has stopped the list for good; the message is
    // in lastError. savePlayStatus then gives "none", so the shell leaves the stored game alone,
    // unless storedGameFailed: the error came in the update in which the command took up the
    // stored game, and savePlayStatus gives defaultPlayStatus, so the shell removes that game.
    bool stoppedByError() const { return _stoppedByError; }
    bool storedGameFailed() const { return _storedGameFailed; }
    const std::string& lastError() const { return _lastError; }

    // The list's own step, for the shell's diagnostics and tests.
    int currentStep() const { return step; }

    // --- shared values ---
    std::vector<std::shared_ptr<Command>> items;
    int comIndex = 0;
    int curTime = 0;
    int lastResult = GAMERESULT_NONE;
    std::unique_ptr<GameSetting> gameSetting;
    int score = 0;
    std::string sesId;
    double gameId = 0;
    bool notStartBGM = false;
    int level = 0;
    bool startWithKey = false;
    std::string playStatus;
    // The stored record in which the shell keeps playStatus from run to run.
    static inline const std::string PLAY_STATUS_RECORD = "save";
    std::string gameStatus;
    std::string defaultPlayStatus;
    bool scrSizeChangeable = true;
    bool titleBegan = false;
    double titleBtnY = 100;
    double titleBtnRange = 50;
    double titleBtnScale = 1;
    std::vector<double> randSeed;
    std::shared_ptr<GameSound> soundClick;
    std::shared_ptr<ItemBoard> itemBoard;   // the count-down board, updated at the end of every update

    // Framework switches this application leaves off: the title screen before the game (else
    // STEP_INIT starts the game at once), the play report to the portal, and the recommended
    // games two seconds into the game-over screen (else the replay buttons come at once).
    bool showTitleScreen = false;
    bool sendPlayReport = false;
    bool recommendAfterGameOver = false;

    // --- the framework's screen parts, none until a screen makes them ---
    std::shared_ptr<QuorvaneButton> btnStart;
    std::shared_ptr<QuorvaneButton> btnOptions;
    std::shared_ptr<QuorvaneButton> btnHiscore;
    std::shared_ptr<QuorvaneButton> btnHelp;
    std::shared_ptr<QuorvaneButton> btnMore;
    std::shared_ptr<QuorvaneButton> btnMenu;
    std::shared_ptr<QuorvaneButton> btnShop;

    // --- the pictures behind the title screen ---
    TitlePictures titlePictures;

    // --- role references (not owned: they name commands of the list) ---
    Command* commandInTitle = nullptr;
    Command* commandInOption = nullptr;
    Command* commandInStatus = nullptr;
    Command* commandInHelp = nullptr;
    Command* commandInMore = nullptr;
    Command* commandInConfig = nullptr;
    Command* commandInScrSize = nullptr;
    Command* commandInTitleButtonPos = nullptr;
    Command* commandInShop = nullptr;
    Command* commandInHiscore = nullptr;

    static constexpr int STEP_NONE = -1;
    static constexpr int STEP_PREPARE = 0;
    static constexpr int STEP_INIT = 50;
    static constexpr int STEP_SHOWSTARTBTN = 100;
    static constexpr int STEP_WAITLOADTITLE = 200;
    static constexpr int STEP_CUSTOMTITLE = 250;
    static constexpr int STEP_FADEIN = 300;
    static constexpr int STEP_CHANGELANG = 350;
    static constexpr int STEP_CHANGELANG2 = 360;
    static constexpr int STEP_WAITSTART = 400;
    static constexpr int STEP_WAITSTART2 = 500;
    static constexpr int STEP_START = 10000;
    static constexpr int STEP_MAIN = 10100;
    static constexpr int STEP_GAMEOVER = 10000000;
    static constexpr int STEP_GAMEOVER2 = 10000100;
    static constexpr int STEP_GAMEOVER3 = 10000200;
    static constexpr int STEP_REPLAY = 200000;
    static constexpr int STEP_MENU = 300000;

private:
    void stepPrepare();
    void stepInit();
    void stepWaitStart2();
    void stepStart();
    void stepMain();
    void updateCommands();
    void stepGameOver();
    void stepGameOver2();
    void stepGameOver3();
    void stepReplayOrMenu(int target);
    void stepCustomTitle();
    void stepShowStartBtn();
    void stepChangeLang2();
    void clearTitle();
    void setMenuButtonsVisible(bool visible);
    void startGame();
    void openOptions();
    void closeOptions();
    void openHiscore();
    void backFromHiscore();
    void leaveGameOver(std::shared_ptr<QuorvaneButton>& chosen, int target);
    void onRecommendReply(const std::string& text);
    void placeReplayBelowRecommend();
    void clickSound() { playSound(soundClick, true); }
    void placeItemBoard();
    void startMusic();
    void changeBlackLevel(double n, double tm, int nxstep);
    void fadeIn(const std::shared_ptr<QuorvaneButton>& button);
    void stopForGood(const std::string& message, bool storedGamePending);
    void dispatch(const std::string& type);
    bool insideList() const { return comIndex >= 0 && comIndex < length(); }

    int step = STEP_PREPARE;
    int nextStep = STEP_NONE;
    int time = 0;
    bool commandUpdated = false;
    bool _prepared = false;
    bool _stoppedByError = false;
    bool _storedGameFailed = false;
    std::string _lastError;
    std::vector<std::shared_ptr<Command>> _callAfterFinishings;
    std::shared_ptr<GameSound> soundMiss;
    rt::gpu::EventDispatcher _eventDispatcher;
    rt::tween::Handle _blackTween;
    rt::tween::Handle _musicTween;
    std::vector<rt::tween::Handle> _buttonFades;   // each ends by itself when its button goes
    std::unique_ptr<IconBanner> _iconBanner;
    std::shared_ptr<QuorvaneButton> _btnLang;
    std::shared_ptr<QuorvaneButton> _btnReplay;
    std::shared_ptr<rt::gpu::Sprite> _sprOption;
    std::shared_ptr<QuorvaneButton> _btnOptionBack;
    PortalLinkButton _portalLink;
    bool _titleSuspended = false;
    rt::app::Subscription _startKey;
    rt::app::Subscription _optionKey;
    std::unique_ptr<HiscorePage> _hiscore;
    PortalRequests _portal;
};
