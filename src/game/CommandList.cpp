/*
 * Runs a game session as a per-frame step machine: prepare the commands, show the title, start the
 * music, run the commands in order, then handle game over, replay or menu. In STEP_MAIN the
 * command at comIndex is updated until it moves that index on, while finished commands that asked
 * for it keep being updated as followers. Button and key handlers mostly just set step or start a
 * fade, and the next update does the work. The title, options, high-score and game-over screens
 * share the overlay in GameScreen::scrBase, which may be absent, so it is tested before use.
 */
#include "game/CommandList.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "game/ComGameClear.h"
#include "game/Command.h"
#include "game/GameScreen.h"
#include "game/GameSetting.h"
#include "game/GameSound.h"
#include "game/GameSoundFactory.h"
#include "game/HiscorePage.h"
#include "game/ItemBoard.h"
#include "game/IconBanner.h"
#include "game/PortalAddress.h"
#include "game/PortalLinkButton.h"
#include "game/PortalRequests.h"
#include "game/QuorvaneButton.h"
#include "game/QuorvaneEvent.h"
#include "game/RecommendViewList.h"
#include "game/ScrBase.h"
#include "game/WebViewPlacement.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "general/CGUtil.h"
#include "general/KeyArray.h"
#include "general/TextNumber.h"
#include "room/RoomViewer.h"
#include "rt/app/Application.h"
#include "rt/tween/Juggler.h"
#include "rt/tween/Tween.h"
#include "rt/gpu/Scene.h"
#include "rt/web/Browser.h"
#include "rt/web/WebViewHost.h"
#include "rt/xml/Element.h"

namespace {

// The density is worked out from the screen rectangle at the moment of creation, so a record made
// before a screen change keeps the earlier figure.
WebViewRecord placedWebView(const rt::web::Viewport& viewport) {
    WebViewRecord record;
    record.webView = rt::web::WebViewHost::instance().createWebView();
    record.webView->setViewport(viewport);
    record.dpi = WebViewPlacement::portalDpi(WebViewPlacement::screenDpi(), GameScreen::screenRect);
    return record;
}

}

namespace {

// What the picture buttons say when the shared atlas holds no picture for their style.
const char* pictureCaption(int style, bool english) {
    using Style = QuorvaneButtonDisplayState;
    // A style without wording here gives nullptr, which createImageButton takes as a sign to leave
    // the button's text alone.
    switch (style) {
    case Style::QUOBTN_STYLE_START: return english ? "Start" : "スタート";
    case Style::QUOBTN_STYLE_OPTIONS: return english ? "Options" : "オプション";
    case Style::QUOBTN_STYLE_HIGHSCORES: return english ? "High Scores" : "ハイスコア";
    case Style::QUOBTN_STYLE_HELP: return english ? "Help" : "ヘルプ";
    case Style::QUOBTN_STYLE_MORE: return english ? "More Games" : "他のゲーム";
    case Style::QUOBTN_STYLE_REPLAY: return english ? "Replay" : "リプレイ";
    case Style::QUOBTN_STYLE_MENU: return english ? "Menu" : "メニュー";
    case Style::QUOBTN_STYLE_RESUME: return english ? "Resume" : "再開";
    case Style::QUOBTN_STYLE_BACK: return english ? "Back" : "戻る";
    default: return nullptr;
    }
}

}

CommandList::CommandList()
    : gameSetting(std::make_unique<GameSetting>()),
      _portal({[this] { createReplayButton(); }, [this] { placeReplayBelowRecommend(); }}) {}

// Commands go first: their finalize may still read the list's shared values.
CommandList::~CommandList() {
    // The page was built with a reference to this list, so it goes while the list's members are
    // still whole.
    _hiscore.reset();
    _portal.stop();
    _startKey.cancel();
    _optionKey.cancel();
    for (auto* button : {&btnStart, &btnOptions, &btnHiscore, &btnHelp, &btnMore, &btnMenu, &btnShop, &_btnLang, &_btnReplay,
                         &_btnOptionBack}) {
        deleteBigButton(*button);
    }
    _portalLink.release();
    deleteItemBoard();
    _buttonFades.clear();
    _blackTween.cancel();
    _musicTween.cancel();
    // Followers are shared with items, so this list is emptied first; otherwise a command held in
    // both would survive items.clear().
    _callAfterFinishings.clear();
    items.clear();
    GameSoundFactory::remove(soundClick);
    GameSoundFactory::remove(soundMiss);
}

// --- the list ---

std::shared_ptr<Command> CommandList::getItem(int n) const {
    // An index outside the list gives nullptr instead of failing; updateCommands turns that into
    // an exception of its own.
    return n >= 0 && n < length() ? items[static_cast<size_t>(n)] : nullptr;
}

// The new command knows this list as its owner but is not yet in it. A kind without a class gives
// nullptr, which add, insert and copyCommand pass on to their caller and loadFromXml reports as an
// error.
std::shared_ptr<Command> CommandList::createCommand(int ctype) {
    switch (ctype) {
    case COMMANDTYPE_GAMECLEAR:
        return std::make_shared<ComGameClear>(this);
    case COMMANDTYPE_SPIDERSOLITAIRE:
        return std::make_shared<ComSpiderSolitaire>(this);
    default:
        // The other scene-script steps have no class in this game.
        return nullptr;
    }
}

std::shared_ptr<Command> CommandList::add(int ctype) {
    auto com = createCommand(ctype);
    if (com) items.push_back(com);
    return com;
}

void CommandList::addCommand(std::shared_ptr<Command> com) {
    if (com) items.push_back(std::move(com));
}

std::shared_ptr<Command> CommandList::insert(int n, int ctype) {
    auto com = createCommand(ctype);
    // With three commands, n = 9 is clamped to 3 and appends, while n = -2 is clamped to 0 and
    // puts the command first.
    if (com) items.insert(items.begin() + std::clamp(n, 0, length()), com);
    return com;
}

void CommandList::clear() {
    items.clear();
    _callAfterFinishings.clear();
}

std::shared_ptr<Command> CommandList::copyCommand(const Command& p) {
    // The copy is made by type and then filled by assign, so it carries just what that class's
    // assign copies. It stays outside the list until someone adds it.
    auto com = createCommand(p.commandType());
    if (com) com->assign(p);
    return com;
}

int CommandList::indexOf(const Command* p) const {
    // Commands are compared by address, not by content. The -1 for an unlisted command is harmless
    // to removeObject, because remove ignores indexes out of range.
    auto it = std::find_if(items.begin(), items.end(), [p](const auto& c) { return c.get() == p; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void CommandList::move(int curIndex, int newIndex) {
    if (curIndex == newIndex || curIndex < 0 || curIndex >= length()) return;
    // This copy of the pointer keeps the command alive while it is out of the list. newIndex
    // counts positions after the removal: moving 0 to 2 in A B C D first leaves B C D and then
    // gives B C A D.
    auto com = items[static_cast<size_t>(curIndex)];
    items.erase(items.begin() + curIndex);
    items.insert(items.begin() + std::clamp(newIndex, 0, length()), com);
}

void CommandList::removeObject(const Command* p) { remove(indexOf(p)); }

void CommandList::remove(int idx) {
    if (idx >= 0 && idx < length()) items.erase(items.begin() + idx);
}

// --- driving ---

void CommandList::loadFromXml(const rt::xml::Element& xml) {
    // The old commands are dropped before anything is checked, so an exception below leaves the
    // list empty or holding the commands read up to the bad element.
    clear();
    const int ver = TextNumber::toInt32(TextNumber::leadingInteger(xml.child("Version").text()));
    if (ver < 100 || ver > 102) throw std::runtime_error("対応していないバージョンのデータです");
    for (const auto& element : xml.children("Command")) {
        const auto type = element.attribute("Type");
        if (!type) throw std::runtime_error("無効なゲームコマンド(114)");
        const int ctype = TextNumber::toInt32(TextNumber::leadingInteger(*type));
        if (ctype < COMMANDTYPE_MIN || ctype > COMMANDTYPE_MAX) throw std::runtime_error("無効なゲームコマンド(117)");
        // The command joins the list before it reads its own element, so it can already find its
        // index while loading.
        auto com = add(ctype);
        // Most scene-script kinds have no command class in this application.
        if (!com) throw std::runtime_error("無効なゲームコマンド(118)");
        com->loadFromXml(element, ver);
    }
}

void CommandList::listupItemUrls(KeyArray& urls) {
    gameSetting->listupItemUrls(urls);
    for (auto& com : items) com->listupItemUrls(urls);
}

void CommandList::prepare() {
    // The registry counts references: give back what an earlier prepare took.
    GameSoundFactory::remove(soundClick);
    GameSoundFactory::remove(soundMiss);
    // soundClick is assigned again below in any case, but soundMiss just when a jingle is set.
    // Without this reset, a later prepare or the destructor would give the same reference back a
    // second time.
    soundMiss.reset();
    soundClick = GameSoundFactory::add(GameSound::CLICK_NAME);
    if (gameSetting->jingleMiss != GameSetting::JINGLE_NONE) {
        soundMiss = GameSoundFactory::add("sound/jingle" + std::to_string(gameSetting->jingleMiss) + ".mp3");
    }
    for (auto& com : items) com->prepare();
}

void CommandList::rewind() {
    // Finalizing first cancels a command's running fade or timer, so neither can change the step
    // that initialize is about to set up.
    for (auto& com : items) {
        com->finalize();
        com->initialize();
    }
    comIndex = 0;
    commandUpdated = false;
    // A caller wanting to resume elsewhere must set step after rewind returns, as stepReplayOrMenu
    // does.
    step = STEP_PREPARE;
    _blackTween.cancel();
    _musicTween.cancel();
    // The game starts again from full black; the title's fade-in or a command has to lift it.
    if (GameScreen::scrBase) GameScreen::scrBase->setBlackLevel(1);
    GameScreen::playBGM(0);
    GameScreen::setBGMFadeVolume(1);
    score = 0;
    lastResult = GAMERESULT_NONE;
    _callAfterFinishings.clear();
    // updateCommands registers a follower when comIndex arrives at it. The first command is
    // current from the start and is not reached that way, so it is registered here.
    if (!items.empty() && items.front()->callAfterFinishing()) _callAfterFinishings.push_back(items.front());
}

void CommandList::update(int curtime) {
    curTime = curtime;
    // One step runs per call. A step set inside a case takes effect on the next frame, and
    // STEP_NONE falls through to the default, which leaves the list waiting for a fade or a click.
    switch (step) {
    case STEP_PREPARE: stepPrepare(); break;
    case STEP_INIT: stepInit(); break;
    case STEP_WAITLOADTITLE:
        // The step stays here, asking again each frame, until the pictures report that they are
        // ready.
        if (titlePictures.waitLoadTitle()) step = STEP_CUSTOMTITLE;
        break;
    case STEP_CUSTOMTITLE: stepCustomTitle(); break;
    case STEP_FADEIN: changeBlackLevel(0, 0.3, STEP_SHOWSTARTBTN); break;
    case STEP_SHOWSTARTBTN: stepShowStartBtn(); break;
    case STEP_CHANGELANG:
        // This case runs for a single frame, because changeBlackLevel moves the step away at once,
        // whether or not there is anything to fade.
        clearTitle();
        changeBlackLevel(1, 1, STEP_CHANGELANG2);
        break;
    case STEP_CHANGELANG2: stepChangeLang2(); break;
    case STEP_WAITSTART:
        clearTitle();
        changeBlackLevel(1, 0.3, STEP_WAITSTART2);
        break;
    case STEP_WAITSTART2: stepWaitStart2(); break;
    case STEP_START: stepStart(); break;
    case STEP_MAIN: stepMain(); break;
    case STEP_GAMEOVER: stepGameOver(); break;
    case STEP_GAMEOVER2: stepGameOver2(); break;
    case STEP_GAMEOVER3: stepGameOver3(); break;
    case STEP_REPLAY: stepReplayOrMenu(STEP_START); break;
    case STEP_MENU: stepReplayOrMenu(STEP_PREPARE); break;
    default: break;
    }
    // titleBegan is false while the options or high-score page covers the title, which keeps the
    // title command from animating behind it.
    if (commandInTitle && titleBegan) commandInTitle->updateTitle();
    if (itemBoard) itemBoard->update();
}

void CommandList::stepPrepare() {
    bool found = false;
    // Commands still unprepared are updated here on every frame, outside the normal order. The
    // step moves on after a pass that finds none, so a command that becomes ready during its
    // update costs one more frame. Later rewinds skip the scan, since _prepared stays set.
    if (!_prepared) {
        for (auto& com : items) {
            if (com->prepared) continue;
            found = true;
            com->update();
        }
    }
    if (found) return;
    _prepared = true;
    step = STEP_INIT;
}

void CommandList::stepInit() {
    // A given seed of at least four numbers means a particular deal is to be played, so the title
    // is skipped but the background, scrolling and music of STEP_WAITSTART2 are kept. A game with
    // an empty title goes straight to STEP_START without them.
    if (gameSetting->randSeed.size() >= 4) {
        step = STEP_WAITSTART2;
    } else if (gameSetting->title.empty()) {
        step = STEP_START;
    } else {
        step = showTitleScreen ? STEP_WAITLOADTITLE : STEP_WAITSTART2;
        // The item pictures are requested before the wait begins, and just when the title will
        // really be shown.
        if (step == STEP_WAITLOADTITLE && GameScreen::roomViewer)
            titlePictures.createItemPictures(*gameSetting, GameScreen::roomViewer->itemBmps);
    }
}

void CommandList::stepWaitStart2() {
    if (GameScreen::scrBase) GameScreen::scrBase->setBgColor(-1);
    if (GameScreen::roomViewer) GameScreen::roomViewer->scrollToCenter();
    // startMusic also sets the countdown that STEP_START runs down, so it has to come before that
    // step.
    startMusic();
    step = STEP_START;
}

void CommandList::startMusic() {
    if (notStartBGM) {
        // With no music to start there is nothing to wait for, and stepStart passes on its first
        // frame.
        time = 0;
        return;
    }
    GameScreen::playBGM(gameSetting->BGM);
    time = 1500;
}

void CommandList::stepStart() {
    // curTime is used as the time elapsed since the last update. From 1500 with frames of 16, the
    // countdown passes zero on the 94th update.
    time -= curTime;
    if (time <= 0) step = STEP_MAIN;
}

void CommandList::stepMain() {
    // Once the last command has moved comIndex past the end, or an error has set it to -1, the
    // list idles here without leaving STEP_MAIN.
    if (!insideList()) return;
    // Read before the update, since the command empties playStatus as it takes the stored game up;
    // afterwards the two cases could not be told apart.
    const bool storedGamePending = !playStatus.empty();
    try {
        updateCommands();
    } catch (const std::exception& e) {
        stopForGood(e.what(), storedGamePending);
    } catch (...) {
        stopForGood("unknown error", storedGamePending);
    }
}

void CommandList::updateCommands() {
    // The index and the shared pointer are both taken before any update runs, because a command
    // may change comIndex or the list itself. The pointer keeps the command alive even if it
    // removes itself.
    const int index = comIndex;
    auto current = getItem(index);
    if (!current) throw std::runtime_error("no command at " + std::to_string(index));
    // A copy: a command's update may add to the list it is called from.
    auto followers = _callAfterFinishings;
    for (auto& com : followers) {
        // The current command can be among the followers too; skipping it here keeps it from being
        // updated twice in a frame.
        if (com != current) com->update();
    }
    current->update();
    // True when the command has been updated and is still current. scrSizeChanged relies on it so
    // as not to lay out a command that has just become current and has not run yet.
    commandUpdated = comIndex == index;
    if (!commandUpdated && insideList()) {
        auto next = getItem(comIndex);
        // The command joins the followers as it becomes current, so it goes on being updated after
        // it finishes, until clear or rewind empties that list.
        if (next->callAfterFinishing()) _callAfterFinishings.push_back(next);
    }
    // The result is looked at after the followers and the current command have run, so any of them
    // may end the game. It stays set until rewind, but the step leaves STEP_MAIN and it is acted
    // on once.
    if (lastResult == GAMERESULT_FAIL) {
        step = STEP_GAMEOVER;
    } else if (lastResult == GAMERESULT_TERMINATED) {
        step = STEP_MENU;
    }
}

// The list stops for good, as the player cannot go on with a broken command; the stored game
// stays as it was (see savePlayStatus), so only this session is lost. But when the failing
// update is the one in which the command took up the stored game (it empties playStatus as it
// does), that game is what broke it, and keeping it would break every later start the same way.
void CommandList::stopForGood(const std::string& message, bool storedGamePending) {
    comIndex = -1;
    _stoppedByError = true;
    // If a game was waiting and playStatus is still filled, no command had taken it up and the
    // fault lies elsewhere, so the record is kept. Waiting before and empty now means the failing
    // update consumed it.
    _storedGameFailed = storedGamePending && playStatus.empty();
    _lastError = message;
    rt::app::trace("command stopped: " + message);
    if (_storedGameFailed) rt::app::trace("the stored game failed as it was taken up; it will not be restored");
}

void CommandList::stepGameOver() {
    auto fade = std::make_shared<rt::tween::Tween>(0.3);
    fade->animate([] { return GameScreen::BGMFadeVolume(); }, [](double v) { GameScreen::setBGMFadeVolume(v); }, 0);
    // The music fades over the same 0.3 seconds as the screen. The handle is kept so that rewind
    // can stop the fade before it restores the volume to 1.
    _musicTween = rt::tween::Juggler::main().add(fade);
    // The level stops at 0.7 instead of 1, so the lost game stays visible, dimmed, behind the
    // buttons.
    changeBlackLevel(0.7, 0.3, STEP_GAMEOVER2);
    GameScreen::captionFormat(0);
    GameScreen::setCaption(gameSetting->captionMiss);
    createIconBanner();
}

void CommandList::stepGameOver2() {
    playSound(soundMiss, false);
    if (recommendAfterGameOver) {
        // The caption stays for two seconds before the recommendations replace it; stepGameOver3
        // counts this down with the same time field that the start of the game uses.
        time = 2000;
        step = STEP_GAMEOVER3;
        return;
    }
    createReplayButton();
    step = STEP_NONE;
}

void CommandList::stepGameOver3() {
    time -= curTime;
    if (time > 0) return;
    GameScreen::setCaption("");
    // No button is made here. The portal object was given createReplayButton and
    // placeReplayBelowRecommend at construction and can call them itself.
    showRecommend();
    step = STEP_NONE;
}

void CommandList::stepReplayOrMenu(int target) {
    // These buttons have to be gone before the game restarts, because createReplayButton does
    // nothing while _btnReplay exists.
    deleteBigButton(_btnReplay);
    deleteBigButton(btnHiscore);
    deleteBigButton(btnMenu);
    deleteItemBoard();
    GameScreen::deleteBaloon();
    GameScreen::deleteMesBox();
    rewind();
    if (GameScreen::roomViewer) GameScreen::roomViewer->resetItems();
    if (soundMiss) soundMiss->stopEx();
    if (GameScreen::roomViewer) GameScreen::roomViewer->scrollToCenter();
    startMusic();
    // This must follow rewind, which sets STEP_PREPARE. Replay then continues at STEP_START and
    // skips the title, while Menu goes through STEP_PREPARE to reach it again.
    step = target;
}

// The list's own fade, by the same rule as a command's.
void CommandList::changeBlackLevel(double n, double tm, int nxstep) {
    // step and nextStep are passed by reference, so the shared helper parks this list exactly as
    // it would a command. The callback reads nextStep when the fade ends, not when it starts.
    Command::waitForBlackLevel(n, tm, nxstep, step, nextStep, _blackTween, [this] {
        _blackTween.cancel();
        step = nextStep;
    });
}

void CommandList::scrSizeChanged() {
    _portalLink.placeInCorner();
    placeItemBoard();
    titlePictures.relayout();
    // Remembers which command has been told, so that one which is both current and registered in
    // commandInScrSize lays itself out once.
    Command* told = nullptr;
    if (insideList() && commandUpdated) {
        told = getItem(comIndex).get();
        told->scrSizeChanged();
    }
    if (commandInScrSize && commandInScrSize != told) commandInScrSize->scrSizeChanged();
}

void CommandList::savePlayStatus() {
    const std::string index = std::to_string(comIndex);
    if (step == STEP_MAIN && insideList()) {
        // A command that keeps the base playStatus answers "none", so nothing is stored for it.
        playStatus = getItem(comIndex)->playStatus();
        rt::app::trace("save play status " + index);   // the shell traces what it stores
        return;
    }
    // "none" leaves the stored record alone: a broken session, or a stored game that no
    // command has taken up yet, must not cost the player that game.
    const bool keepStored = (_stoppedByError && !_storedGameFailed) || !playStatus.empty();
    // While an untaken game is waiting, or after an error unrelated to it, the result is "none".
    // When the stored game itself broke the session, playStatus is empty and _storedGameFailed is
    // true, so defaultPlayStatus takes its place.
    playStatus = keepStored ? "none" : defaultPlayStatus;
    rt::app::trace("skip to save play status " + index);
}

void CommandList::playSound(const std::shared_ptr<GameSound>& snd, bool se) {
    // The se flag chooses which of the player's two sound switches applies. A null sound is
    // accepted, which lets stepGameOver2 play soundMiss even when no jingle is configured.
    if (!snd || !(se ? GameScreen::SE_ON : GameScreen::BGM_ON)) return;
    snd->setVolume(GameScreen::volume());
    snd->playEx();
}

void CommandList::appActive() { dispatch(QuorvaneEvent::APPACTIVE); }
void CommandList::appDeactive() { dispatch(QuorvaneEvent::APPDEACTIVE); }
void CommandList::resetWindowPosition() { dispatch(QuorvaneEvent::RESETWINPOS); }

void CommandList::dispatch(const std::string& type) {
    // The event lives on the stack and ends with this call, so a listener must not keep a
    // reference to it.
    QuorvaneEvent event(this, type);
    _eventDispatcher.dispatchEvent(event);
}

std::string CommandList::getSeedStr() const {
    // With fewer than four seeds there is no deal to describe and the text is empty. Otherwise it
    // is the level followed by the first four seeds, each after an "@", as in 2@a@b@c@d; further
    // seeds are left out.
    if (randSeed.size() < 4) return "";
    std::string out = std::to_string(level);
    for (size_t i = 0; i < 4; ++i) out += "@" + PortalAddress::decimal(randSeed[i]);
    return out;
}

void CommandList::terminateGame() {
    if (insideList()) getItem(comIndex)->terminate();
}

void CommandList::resetScreenScale() {
    if (insideList()) getItem(comIndex)->resetScreenScale();
}

std::shared_ptr<QuorvaneButton> CommandList::createImageButton(int atype, double dy, rt::gpu::EventDispatcher::Listener onclk,
                                                               const std::shared_ptr<rt::gpu::Sprite>& pr, bool fadein,
                                                               double ascale) {
    auto button = QuorvaneButton::create(atype);
    if (!QuorvaneButton::atlasHolds(atype)) {
        // Without its picture the button would be a blank bar: it says what it does instead.
        if (const char* caption = pictureCaption(atype, GameScreen::lang == "en")) button->setText(caption);
    }
    // The scale is set before the width is read for centring, so the position is computed from the
    // button as scaled. In a 480 px wide parent, a button 200 px wide gets x = 140.
    button->setScaleX(ascale);
    button->setScaleY(ascale);
    const double across = pr ? pr->width() : GameScreen::scrWidth;
    button->setX((across - button->width()) / 2);
    button->setY(dy);
    button->addEventListener(QuorvaneButton::NATIVE_CLICK, std::move(onclk));
    ScrBase* overlay = GameScreen::scrBase.get();
    // Tweens stand still while paused, so a paused overlay shows the button at once.
    if (fadein && !(overlay && overlay->paused())) fadeIn(button);
    // A button for a given parent lives inside it; otherwise it goes on the overlay and is
    // registered as a stay-top control, which deleteBigButton later undoes. With neither, the
    // button is returned without a parent.
    if (pr) {
        pr->addChild(button);
    } else if (overlay) {
        overlay->addChild(button);
        overlay->addStayTopControl(button);
    }
    return button;
}

void CommandList::fadeIn(const std::shared_ptr<QuorvaneButton>& button) {
    // Finished fades are dropped here, so the vector does not grow with every button shown. The
    // running ones stay until they end or the list is destroyed.
    std::erase_if(_buttonFades, [](const rt::tween::Handle& fade) { return !fade.active(); });
    button->setAlpha(0);
    auto fade = rt::tween::Tween::create(button, 0.6, rt::tween::Easing::InQuad);
    fade->fadeTo(1);
    _buttonFades.push_back(rt::tween::Juggler::main().add(fade));
}

WebViewRecord CommandList::createWebView(int mgnl, int mgnt, int mgnr, int mgnb, std::optional<rt::gpu::Point> zm) {
    const rt::gpu::Rectangle& screen = GameScreen::screenRect;
    // A zoom from the caller wins; otherwise the margins are scaled by a factor derived from the
    // screen. Without a gpu the screen rectangle serves as the view port.
    const rt::gpu::Point zoom = zm ? *zm : WebViewPlacement::marginZoom(screen);
    const rt::gpu::Rectangle viewPort = GameScreen::gpu ? GameScreen::gpu->viewPort() : screen;
    return placedWebView(WebViewPlacement::inset(viewPort, mgnl, mgnt, mgnr, mgnb, zoom));
}

WebViewRecord CommandList::createWebViewRect(const rt::gpu::Rectangle& rc) {
    return placedWebView(WebViewPlacement::viewportOf(rc));
}

bool CommandList::createIconBanner(double dy) {
    return createIconBannerY(WebViewPlacement::iconStrip(GameScreen::screenRect, dy), false);
}

bool CommandList::createIconBannerY(const rt::gpu::Rectangle& rc, bool half) {
    // The banner object is made on first use and then reused. deleteIconBanner takes the banner
    // off but keeps the object, so showing it again needs no new one.
    if (!_iconBanner) _iconBanner = std::make_unique<IconBanner>();
    return _iconBanner->show(rc, half, WebViewPlacement::screenDpi());
}

void CommandList::deleteIconBanner() {
    if (_iconBanner) _iconBanner->remove();
}

std::shared_ptr<rt::web::WebView> CommandList::webView() const {
    return _iconBanner ? _iconBanner->webView() : nullptr;
}

std::optional<rt::web::Viewport> CommandList::webViewRect() const {
    return _iconBanner ? _iconBanner->webViewRect() : std::nullopt;
}

std::shared_ptr<QuorvaneButton> CommandList::createBigButton(const std::string& str, double dy,
                                                             rt::gpu::EventDispatcher::Listener onclk,
                                                             const std::shared_ptr<rt::gpu::Sprite>& pr, bool ani) {
    // Created without a fade, because the caption and size are still to come; the fade, if wanted,
    // starts once the button has its final form.
    auto button = createImageButton(QuorvaneButtonDisplayState::QUOBTN_STYLE_ROUND, dy, std::move(onclk), pr, false);
    button->setText(str);
    button->resize(160, 40, 20);
    const double across = pr ? pr->width() : GameScreen::scrWidth;
    // createImageButton centred the button with its earlier width, so x is worked out again after
    // the resize: 160 px wide in 480 px gives 160.
    button->setX((across - button->width()) / 2);
    if (ani) fadeIn(button);
    return button;
}

void CommandList::deleteBigButton(std::shared_ptr<QuorvaneButton>& btn) {
    // The pointer is taken by reference and emptied at the end, so deleting the same button twice,
    // or one that was not created, does nothing.
    if (!btn) return;
    btn->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(btn);
    btn->finalize();
    btn.reset();
}

// --- the title screen ---

void CommandList::stepCustomTitle() {
    if (commandInTitle) commandInTitle->beginTitle();
    // Set after beginTitle has returned. update tests the flag after the step switch, so
    // updateTitle already runs in this same frame.
    titleBegan = true;
    step = STEP_FADEIN;
}

void CommandList::stepShowStartBtn() {
    if (startWithKey) {
        if (auto* stage = GameScreen::nativeStage()) {
            _startKey = stage->onKeyDown([this](rt::app::KeyEvent& event) {
                // 32 is the space bar. The subscription is cancelled at the first press, so a
                // repeated key cannot report the play or start the game again.
                if (event.keyCode() != 32) return;
                _startKey.cancel();
                startGame();
            });
        }
    } else {
        using Style = QuorvaneButtonDisplayState;
        // The buttons are created at y = 0; their real places are set below, by the registered
        // command or by resetTitleButtonPos, once all of them exist.
        btnStart = createImageButton(Style::QUOBTN_STYLE_START, 0, [this](rt::gpu::Event&) {
            clickSound();
            startGame();
        }, nullptr, true, titleBtnScale);
        btnOptions = createImageButton(Style::QUOBTN_STYLE_OPTIONS, 0, [this](rt::gpu::Event&) { openOptions(); }, nullptr, true,
                                       titleBtnScale);
        btnHiscore = createImageButton(Style::QUOBTN_STYLE_HIGHSCORES, 0, [this](rt::gpu::Event&) { openHiscore(); }, nullptr,
                                       true, titleBtnScale);
        btnHelp = createImageButton(Style::QUOBTN_STYLE_HELP, 0, [this](rt::gpu::Event&) {
            clickSound();
            if (commandInHelp) commandInHelp->beginHelp();
        }, nullptr, true, titleBtnScale);
        btnMore = createImageButton(Style::QUOBTN_STYLE_MORE, 0, [this](rt::gpu::Event&) {
            clickSound();
            if (commandInMore) commandInMore->beginMore();
        }, nullptr, true, titleBtnScale);
        if (commandInTitleButtonPos) {
            commandInTitleButtonPos->resetTitleButtonPos();
        } else {
            resetTitleButtonPos();
        }
    }
    // The switch is offered when the game has an English title file. Its caption names the
    // language it changes to, not the present one.
    if (!gameSetting->titleFileEn.empty() && GameScreen::scrBase) {
        _btnLang = QuorvaneButton::create(QuorvaneButtonDisplayState::QUOBTN_STYLE_GREY);
        _btnLang->resize(80, 20, 14);
        _btnLang->setText(GameScreen::lang == "en" ? "日本語" : "English");
        _btnLang->setX(GameScreen::scrWidth - 10 - _btnLang->width());
        _btnLang->setY(GameScreen::scrBase->systemBarHeight() + 10);
        // The handler just sets the step, so the button is deleted by a later update and not in
        // the middle of its own click.
        _btnLang->addEventListener(QuorvaneButton::NATIVE_CLICK, [this](rt::gpu::Event&) { step = STEP_CHANGELANG; });
        GameScreen::scrBase->addChild(_btnLang);
        GameScreen::scrBase->addStayTopControl(_btnLang);
    }
    step = STEP_NONE;
}

void CommandList::startGame() {
    sendPlaying();
    step = STEP_WAITSTART;
}

void CommandList::resetTitleButtonPos() {
    // Missing buttons take no room. With titleBtnY 200, titleBtnRange 50 and no shop button, Start
    // is at 200, Options at 250 and High Scores at 300.
    double y = titleBtnY;
    for (auto* button : {&btnStart, &btnOptions, &btnShop, &btnHiscore, &btnHelp, &btnMore}) {
        if (!*button) continue;
        (*button)->setX((GameScreen::scrWidth - (*button)->width()) / 2);
        (*button)->setY(y);
        y += titleBtnRange;
    }
}

void CommandList::setMenuButtonsVisible(bool visible) {
    for (auto* button : {&btnStart, &btnOptions, &btnShop, &btnHiscore, &btnHelp, &btnMore}) {
        if (*button) (*button)->setVisible(visible);
    }
}

void CommandList::clearTitle() {
    _startKey.cancel();
    for (auto* button : {&btnStart, &btnOptions, &btnHiscore, &btnHelp, &btnMore}) deleteBigButton(*button);
    if (commandInTitle) commandInTitle->endTitle();
    // Cleared in the same frame as endTitle, so the updateTitle call at the end of update does not
    // reach a title that has ended.
    titleBegan = false;
    deleteBigButton(_btnLang);
    deleteQuorvanenet();
    titlePictures.finalTitle();
}

void CommandList::stepChangeLang2() {
    if (GameScreen::lang == "en") {
        GameScreen::lang = "";
        GameScreen::fontFace = "_ゴシック";
    } else {
        GameScreen::lang = "en";
        GameScreen::fontFace = "_arial";
    }
    if (GameScreen::scrBase) GameScreen::scrBase->resetSystemBar();
    // The screen is black at this point, so the title can be rebuilt unseen. STEP_INIT is enough
    // because the commands are prepared already, and the later fade-in reveals the new language.
    step = STEP_INIT;
}

void CommandList::backTitle() {
    setMenuButtonsVisible(true);
    if (commandInTitle) commandInTitle->showTitle();
    titlePictures.backTitle();
    titleBegan = true;
}

// --- the options screen ---

void CommandList::openOptions() {
    ScrBase* overlay = GameScreen::scrBase.get();
    // Without an overlay there is nowhere to put the page, and an existing _sprOption means it is
    // open already.
    if (!overlay || _sprOption) return;
    clickSound();
    setMenuButtonsVisible(false);
    if (commandInTitle) commandInTitle->hideTitle(false);
    titleBegan = false;
    overlay->setBlackLevel(0.8);
    _sprOption = std::make_shared<rt::gpu::Sprite>();
    // The command fills the sprite before its height is read below. With y 40, height 300 and a
    // 480 by 800 screen, the Back button goes to 340 + 48 = 388.
    if (commandInOption) commandInOption->beginOption(_sprOption);
    overlay->addChild(_sprOption);
    overlay->addStayTopControl(_sprOption);
    const double lowerEdge = _sprOption->y() + _sprOption->height();
    const double dy = lowerEdge + std::min(GameScreen::scrWidth, GameScreen::scrHeight) / 10.0;
    _btnOptionBack = createImageButton(QuorvaneButtonDisplayState::QUOBTN_STYLE_BACK, dy, [this](rt::gpu::Event&) { closeOptions(); },
                                       nullptr, false, titleBtnScale);
    if (auto* stage = GameScreen::nativeStage()) {
        _optionKey = stage->onKeyDown([this](rt::app::KeyEvent& event) {
            if (event.keyCode() != rt::app::KeyEvent::KEY_BACK) return;
            // The key is used up here: the platform's own reaction is prevented and listeners
            // further on do not see it, so it closes the page and does nothing else.
            event.preventDefault();
            event.stopImmediatePropagation();
            closeOptions();
        });
    }
}

void CommandList::closeOptions() {
    // The Back button and the back key both lead here, so a second call after the page has gone
    // must do nothing.
    if (!_sprOption) return;
    // endOption runs while the sprite and its contents still exist, so the command can read its
    // controls before they are deleted.
    if (commandInOption) commandInOption->endOption();
    while (_sprOption->numChildren() > 0) CGUtil::deleteGpuObject(_sprOption->getChildAt(0));
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(_sprOption);
    _sprOption->removeFromParent(true);
    _sprOption.reset();
    deleteBigButton(_btnOptionBack);
    if (GameScreen::scrBase) GameScreen::scrBase->setBlackLevel(0);
    setMenuButtonsVisible(true);
    if (commandInTitle) commandInTitle->showTitle();
    titlePictures.backTitle();
    titleBegan = true;
    clickSound();
    // This function may have been called from the key handler that the subscription owns, so the
    // subscription is dropped as the very last action.
    _optionKey.cancel();
}

// --- the high-score page from the title and the game-over screen ---

void CommandList::openHiscore() {
    if (_hiscore) return;
    clickSound();
    setMenuButtonsVisible(false);
    // The page opens from the title and from the game-over screen. _titleSuspended records that a
    // running title was hidden, which tells backFromHiscore whether there is one to bring back.
    if (commandInTitle && titleBegan) {
        commandInTitle->hideTitle(true);
        titleBegan = false;
        _titleSuspended = true;
    }
    createHiscore([this] { backFromHiscore(); });
}

void CommandList::backFromHiscore() {
    clickSound();
    removeHiscore();
    setMenuButtonsVisible(true);
    // When the page was opened after a game there is no title to restore, and showing the buttons
    // again is enough.
    if (!_titleSuspended) return;
    if (commandInTitle) commandInTitle->showTitle();
    titlePictures.backTitle();
    titleBegan = true;
    _titleSuspended = false;
}

void CommandList::createHiscore(std::function<void()> bkfunc, bool addback, bool addwebclose) {
    // An open page is closed first, so there is at most one, and a caller need not check.
    removeHiscore();
    _hiscore = std::make_unique<HiscorePage>(*this, std::move(bkfunc), addback, addwebclose);
}

void CommandList::removeHiscore() {
    if (!_hiscore) return;
    _hiscore->close();
    _hiscore.reset();
}

// --- the game-over screen ---

void CommandList::createReplayButton(int) {
    // The three buttons are created together, so this one stands for them all. The guard lets
    // stepGameOver2 and the portal's callback both ask for them without making duplicates.
    if (_btnReplay) return;
    using Style = QuorvaneButtonDisplayState;
    _btnReplay = createImageButton(Style::QUOBTN_STYLE_REPLAY, 80, [this](rt::gpu::Event&) { leaveGameOver(_btnReplay, STEP_REPLAY); });
    rt::app::trace("create btnReplay");
    btnHiscore = createImageButton(Style::QUOBTN_STYLE_HIGHSCORES, 130, [this](rt::gpu::Event&) { openHiscore(); });
    rt::app::trace("create btnHiscore");
    btnMenu = createImageButton(Style::QUOBTN_STYLE_MENU, 180, [this](rt::gpu::Event&) { leaveGameOver(btnMenu, STEP_MENU); });
    rt::app::trace("create btnMenu");
}

// Replay and Menu: the chosen button stays, out of sight, until the reset step removes it.
void CommandList::leaveGameOver(std::shared_ptr<QuorvaneButton>& chosen, int target) {
    clickSound();
    _portal.closeRecommend();
    sendPlaying();
    // With its listener removed, another click during the one-second fade cannot send the report
    // or start the fade again.
    chosen->removeEventListener(QuorvaneButton::NATIVE_CLICK, nullptr);
    chosen->setVisible(false);
    changeBlackLevel(1, 1, target);
    GameScreen::setCaption("");
    deleteQuorvanenet();
    for (auto* button : {&_btnReplay, &btnHiscore, &btnMenu}) {
        // The test compares addresses of the members, so the caller must pass the member itself,
        // not a copy of its pointer; otherwise the clicked button would be deleted during its own
        // click.
        if (button != &chosen) deleteBigButton(*button);
    }
    deleteIconBanner();
}

// --- the portal link ---

std::shared_ptr<QuorvaneButton> CommandList::createQuorvanenet(const std::shared_ptr<rt::gpu::Sprite>& pr, std::optional<double> dx,
                                                               std::optional<double> dy, double fadetm) {
    return _portalLink.create(pr, dx, dy, fadetm);
}

void CommandList::deleteQuorvanenet(double fadetm) { _portalLink.remove(fadetm); }

// --- portal requests ---

void CommandList::sendPlaying() {
    // Nothing is sent when reports are switched off, the game has no id or no server is
    // configured.
    if (!sendPlayReport || gameId == 0 || GameSetting::serverURL.empty()) return;
    _portal.sendPlaying(gameId);
}

void CommandList::showRecommend() { _portal.showRecommend(gameId); }

void CommandList::onRecommendReply(const std::string& text) { _portal.onRecommendReply(text); }

// The three buttons keep their spacing below the grid, so none hides behind it.
void CommandList::placeReplayBelowRecommend() {
    const auto& grid = _portal.recommendList();
    if (!_btnReplay || !grid) return;
    // The gap below the grid is 16 px. For a grid at y 100 that is 300 high, the buttons go to
    // 416, 466 and 516; unlike the title's buttons, a missing one still keeps its slot.
    double y = grid->y() + grid->gridHeight() + 16;
    for (auto* button : {&_btnReplay, &btnHiscore, &btnMenu}) {
        if (*button) (*button)->setY(y);
        y += 50;
    }
}

// --- the count-down board ---

void CommandList::createItemBoard(bool multi, double ht) { createItemBoardEx(multi, ItemBoard::ITEMBOARD_WIDTH, ht); }

void CommandList::createItemBoardEx(bool multi, double wd, double ht, const std::string& posx, const std::string& posy) {
    // A board of the same kind is kept as it is, so a new width, height or position passed here is
    // ignored. To change those, the caller has to delete the board first.
    if (itemBoard && itemBoard->multiline() == multi) return;
    deleteItemBoard();
    ScrBase* overlay = GameScreen::scrBase.get();
    auto board = std::make_shared<ItemBoard>(this);
    board->setMultiline(multi);
    board->setFrameWidth(wd);
    board->setFrameHeight(ht);
    board->setX(GameScreen::scrWidth / 2.0);
    // The y value allows for half the height plus a 10 px margin: on an 800 px high screen a board
    // 60 high gets 760.
    board->setY(GameScreen::scrHeight - 10 - ht / 2);
    board->setScaleX(0);
    board->setScaleY(0);
    if (!posx.empty()) board->positionX = posx;
    if (!posy.empty()) board->positionY = posy;
    board->setTouchable(false);
    // The count starts at thirty minutes, 1,800,000 in milliseconds.
    board->setLeftTime(30 * 60 * 1000);
    itemBoard = board;
    if (overlay) {
        overlay->addChild(board);
        overlay->addStayTopControl(board);
    }
    // itemBoard has to be set by now, as this call is what places it. It also tells the current
    // command that the size changed, so a command creating a board must expect its own
    // scrSizeChanged to run inside the call.
    scrSizeChanged();
}

void CommandList::deleteItemBoard() {
    if (!itemBoard) return;
    // The member is emptied before the board is taken apart, so code reached from its removal or
    // finalize finds no board instead of a half-dismantled one. The local pointer keeps it alive
    // until the end.
    auto board = std::move(itemBoard);
    itemBoard.reset();
    if (GameScreen::scrBase) GameScreen::scrBase->deleteStayTopControl(board);
    board->removeFromParent();
    board->finalize();
}

void CommandList::placeItemBoard() {
    if (itemBoard) itemBoard->slideToPlace();
}
