#include "game/solitaire/SpiderWin.h"

#include <cmath>
#include <vector>

#include "game/ComGameClear.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/QuorvaneEvent.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireScore.h"
#include "game/solitaire/SpiderSteps.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderScore.h"
#include "game/solitaire/spider/StatisticsView.h"
#include "game/solitaire/spider/WinMessages.h"
#include "general/AdManager.h"
#include "rt/app/WallClock.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Image.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/tween/Tween.h"
#include "room/RoomViewer.h"

SpiderWin::SpiderWin(ComMobileSolitaire& table, SpiderGame& game, Host& host) : _table(table), _game(game), _host(host) {}

SpiderWin::~SpiderWin() { releaseScoreScreen(); }

void SpiderWin::relayout() {
    if (_scoreQuad) _scoreQuad->setLocalSize(ComMobileSolitaire::SCRSIZE_CX, ComMobileSolitaire::SCRSIZE_CY);
    _table.relayTweenMessage();   // drawn for the old screen, the lines could run past the new one's sides
    placeScoreBoard();
    placeCloseButton();
}

// A won game enters its base score; the time bonus and penalties go to the world ranking only.
void SpiderWin::updateStatistics(bool won) {
    _curMyScoreRank = 0;
    _curMyTimeRank = 0;
    _curFewestMoves = false;
    const int level = _table.owner() ? _table.owner()->level : 0;
    if (level < 1 || level > 3) return;
    StatisticsData& record = StatisticsView::getRecord(level);
    const SpiderCounters& counters = _game.counters();
    _curFewestMoves = record.FewestMoves == 0 || counters.moves < record.FewestMoves;
    record.updateStatistics(won, counters.moves, counters.time, counters.coins);
    if (won) {
        const double now = double(rt::app::WallClock::nowMs());
        _curMyScoreRank = record.updateHighScore(counters.coins, now);
        _curMyTimeRank = record.updateFastTime(counters.time, now);
    }
    // The stored game is what was just counted: it ends in the same step, or a kill before the
    // window closes would bring it back to be counted again.
    StatisticsView::saveToStorage(std::vector<std::string>{CommandList::PLAY_STATUS_RECORD});
    _statisticsUpdated = true;
}

// The last cleared run has landed; the win is in the records already.
void SpiderWin::stepClear() {
    if (_table.tweenCount() > 0) return;
    _host.updateToolbarButtons();
    _host.stopGameMusic();
    _clearDemo = std::make_shared<ClearDemo>(_host.clearDemoOwner());
    if (_table.baseSprite()) _table.baseSprite()->addChild(_clearDemo);
    _clearDemo->start();
    _host.setStep(SpiderSteps::STEP_CLEAR_DEMO);
}

void SpiderWin::stepClearDemo() {
    if (!_clearDemo->finished) return;
    _clearDemo->dispose();
    _clearDemo.reset();
    _host.setStep(SpiderSteps::STEP_SHOWSCORE);
}

void SpiderWin::stepShowScore() {
    if (_table.tweenCount() > 0) return;
    auto& ads = AdManager::curManager();
    ads.removeAd();
    ads.adVisible = false;
    _host.showIconBanner();
    _scoreBase = std::make_shared<rt::gpu::Sprite>();
    _scoreQuad = std::make_shared<rt::gpu::Quad>(ComMobileSolitaire::SCRSIZE_CX, ComMobileSolitaire::SCRSIZE_CY, 0x000000);
    _scoreQuad->setAlpha(0);
    _scoreBase->addChild(_scoreQuad);
    if (GameScreen::roomViewer) GameScreen::roomViewer->addChild(_scoreBase);
    _host.coverToolbarToggle(true);
    auto fade = rt::tween::Tween::create(_scoreQuad, 0.5);
    fade->fadeTo(0.7);
    _host.setStepAfterTweens(SpiderSteps::STEP_SHOWSCORE_INIT);
    _table.addTween(fade);
}

void SpiderWin::stepShowScoreInit() {
    const auto rows = SpiderScore::rows(_game.counters());
    _nextScore = rows.back().number;
    const rt::gpu::Point glyph = _table.layoutPoint("charSize").value_or(rt::gpu::Point{12, 12});
    _showScore = std::make_shared<GpuSolitaireScore>();
    _showScore->textureAtlas = ComMobileSolitaire::textureAtlas();
    _showScore->texturePrefix = "char";
    _showScore->charSize = glyph;
    _showScore->mapChar = ALNUM_MAPCHAR;
    _showScore->screenSize = {double(ComMobileSolitaire::SCRSIZE_CX), double(ComMobileSolitaire::SCRSIZE_CY)};
    _showScore->padding = glyph.x;
    _showScore->scorePadding = 2 * glyph.x;
    _showScore->linePadding = glyph.y / 2;
    _scoreBase->addChild(_showScore);
    _showScore->prepare(rows);
    placeScoreBoard();
    _host.setStep(SpiderSteps::STEP_SHOWSCORE_WAIT);
}

// At the table's scale, centred across the screen with its top at the first card row's; the
// lines stand under it. Laid out again on every resize, as the table is.
void SpiderWin::placeScoreBoard() {
    if (!_showScore) return;
    _showScore->setScaleX(_table.uiScale());
    _showScore->setScaleY(_table.uiScale());
    _showScore->setX((ComMobileSolitaire::SCRSIZE_CX - _showScore->boxSize.x * _table.uiScale()) / 2);
    const auto firstRow = _table.getTableauCardPos(0, 0);
    const double cardHeight = _table.layoutPoint("cardSize").value_or(rt::gpu::Point{}).y;
    _showScore->setY(firstRow ? firstRow->y - cardHeight / 2 : 0);
    const auto& lines = _table.tweenMesImage();
    if (lines && _closeButton.button) lines->setY(scoreLinesY());   // risen already
}

double SpiderWin::scoreLinesY() const {
    const double glyphHeight = _table.layoutPoint("charSize").value_or(rt::gpu::Point{12, 12}).y;
    return _showScore->y() + _showScore->boxSize.y * _table.uiScale() + glyphHeight / 2 * _table.uiScale();
}

// The records have the base score already; the board and the world ranking get the total.
void SpiderWin::stepShowScoreWait() {
    if (!_showScore->finished) return;
    _table.setCoins(_nextScore);
    _comClear = ComGameClear::sendScore(*_table.owner(), _nextScore);
    _host.setStep(SpiderSteps::STEP_SHOWSCORE_SEND);
}

void SpiderWin::stepShowScoreSend() {
    _comClear->update();
    if (!_comClear->finished) return;
    const auto lines = WinMessages::compose(_curFewestMoves, _curMyScoreRank, _curMyTimeRank, _comClear->messages,
                                            GameScreen::lang == "en");
    if (!lines.empty()) {
        _host.setStep(Command::STEP_NONE);
        _table.showTweenMessage(lines, _scoreBase, scoreLinesY(), SpiderSteps::STEP_SHOWSCORE_SEND2);
    } else {
        _host.setStep(SpiderSteps::STEP_SHOWSCORE_SEND2);
    }
    _comClear->finalize();
    _comClear.reset();
    _table.dispatchEventType(QuorvaneEvent::SAVECONFIG);
}

void SpiderWin::stepShowScoreSend2() {
    _closeButton = CGUtil::createCloseButton();
    _closeListener = rt::gpu::EventDispatcher::makeListener([this](rt::gpu::Event& event) { onCloseButtonClick(event); });
    _closeButton.button->addEventListener(rt::gpu::Event::TRIGGERED, _closeListener);
    _scoreBase->addChild(_closeButton.button);
    placeCloseButton();
    placeScoreBoard();   // lines that rose towards the place of a screen since resized go to the board
    _host.setStep(Command::STEP_NONE);
}

// Top left, below the icon banner when the banner would cover it.
void SpiderWin::placeCloseButton() {
    if (!_closeButton.button) return;
    auto& button = *_closeButton.button;
    const double margin = _table.layoutPoint("charSize").value_or(rt::gpu::Point{12, 12}).y * _table.uiScale();
    button.setX(margin);
    button.setY(std::floor(margin));
    const auto banner = _table.owner() ? _table.owner()->webViewRect() : std::nullopt;
    if (!banner) return;
    const rt::gpu::Rectangle area{button.x(), button.y(), 2 * button.width(), button.height()};
    const rt::gpu::Rectangle bannerArea{double(banner->x), double(banner->y), double(banner->width), double(banner->height)};
    if (!area.intersection(bannerArea).isEmpty()) button.setY(bannerArea.y + bannerArea.height + margin);
}

void SpiderWin::onCloseButtonClick(rt::gpu::Event&) {
    if (!_scoreBase || _table.currentStep() != Command::STEP_NONE || _table.storedStep() != Command::STEP_NONE) return;
    if (_table.owner()) _table.owner()->deleteIconBanner();
    auto& ads = AdManager::curManager();
    ads.adVisible = true;
    ads.rebuildAd();
    auto fade = rt::tween::Tween::create(_scoreBase, 0.5);
    fade->fadeTo(0);
    _host.setStepAfterTweens(SpiderSteps::STEP_SHOWSCORE_FINAL);
    _table.addTween(fade);
}

void SpiderWin::stepShowScoreFinal() {
    releaseScoreScreen();
    _host.setStep(SpiderSteps::STEP_IDLE);
    _host.updateToolbarButtons();
}

// Back never leaves the win half done: from the win through the clearing demo, the counting board
// and the score exchange it does nothing, and once the close button shows it closes the screen
// like the button.
bool SpiderWin::backKeyOnScoreScreen(rt::app::KeyEvent& event) {
    const int step = _table.currentStep();
    const bool winShowing = step == SpiderSteps::STEP_CLEAR || step == SpiderSteps::STEP_SHOWSCORE || _clearDemo || _scoreBase;
    if (!winShowing || event.keyCode() != rt::app::KeyEvent::KEY_BACK) return false;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (_closeButton.button) {
        rt::gpu::Event click(rt::gpu::Event::TRIGGERED);
        onCloseButtonClick(click);
    }
    return true;
}

void SpiderWin::releaseScoreScreen() {
    if (_clearDemo) _clearDemo->dispose();
    _clearDemo.reset();
    if (_comClear) _comClear->finalize();
    _comClear.reset();
    if (_closeButton.button) {
        _closeButton.button->removeEventListener(rt::gpu::Event::TRIGGERED, _closeListener);
        CGUtil::deleteGpuButton(_closeButton);
    }
    _closeListener.reset();
    _table.deleteTweenMessage();
    if (_showScore) _showScore->dispose();
    _showScore.reset();
    if (_scoreQuad) _scoreQuad->removeFromParent(true);
    _scoreQuad.reset();
    if (_scoreBase) _scoreBase->removeFromParent(true);
    _scoreBase.reset();
    _host.coverToolbarToggle(false);
}
