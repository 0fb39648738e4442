#include "game/solitaire/SpiderJokerSelection.h"

#include <algorithm>

#include "game/GameScreen.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderSounds.h"
#include "game/solitaire/SpiderToolbar.h"
#include "game/solitaire/SpiderWallpaper.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "general/AdManager.h"
#include "rt/gpu/Quad.h"

SpiderJokerSelection::SpiderJokerSelection(ComMobileSolitaire& table, SpiderGame& game, SpiderToolbar& toolbar,
                                           const SpiderWallpaper& wallpaper, Host& host)
    : _table(table), _game(game), _toolbar(toolbar), _wallpaper(wallpaper), _host(host), _jokerAnimation(table) {}

// The table stands still and settled before the marks are worked out, so that no landing flight
// or settling step can break into the selection.
bool SpiderJokerSelection::begin() {
    _table.cancelDragCards(false);
    _host.stopFlights();
    _game.settle();
    _host.showModel();
    _table.updateAllCardsPos();
    if (_game.checkGameClear()) return false;
    _host.dropTapSelection();
    if (const auto& gradient = _wallpaper.bgQuad()) gradient->setAlpha(0.5);
    _toolbar.hideOnSmallScreen();
    _host.updateToolbarButtons();
    _toolbar.setToggleEnabled(false);
    for (int column : SpiderRules::jokerTargets(_game.table())) _table.tableaus().at(column).back()->setSelected(true);
    _table.showMessage(GameScreen::lang == "en" ? JOKER_MESSAGE : JOKER_MESSAGE_JA, [this] { return messageRect(); },
                       JOKER_MESSAGE_SECONDS);
    return true;
}

// A toolbar hidden for the selection stays hidden: the player shows it again when wanted.
void SpiderJokerSelection::end() {
    _table.deleteMessage();
    if (const auto& gradient = _wallpaper.bgQuad()) gradient->setAlpha(1);
    _toolbar.setToggleEnabled(true);
    for (const auto& column : _table.tableaus())
        if (!column.empty()) column.back()->setSelected(false);
}

rt::gpu::Rectangle SpiderJokerSelection::messageRect() {
    const double banner = AdManager::portraitSize ? AdManager::portraitSize->y : 0;
    const auto firstRow = _table.getTableauCardPos(0, 0);
    const auto card = _table.layoutPoint("cardSize");
    const double top = firstRow && card ? firstRow->y - card->y / 2 : ComMobileSolitaire::SCRSIZE_CY;
    double x = 0;
    double width = ComMobileSolitaire::SCRSIZE_CX;
    if (_table.layoutType() == ComMobileSolitaire::LAYOUTTYPE_LARGE_LANDSCAPE) {
        // The toolbar stands on the side away from the stock.
        if (SettingManager::statusLayout == SettingManager::LAYOUTTYPE_RIGHT) x = _toolbar.width();
        width -= _toolbar.width();
    }
    return {x, banner, width, std::max(0.0, top - banner)};
}

// Only a marked top is a target; any other card ends the selection.
bool SpiderJokerSelection::choose(const GpuSolitaireCardLocation& location) {
    const auto place = _game.place(location.cardId);
    const SpiderTable& table = _game.table();
    const auto targets = SpiderRules::jokerTargets(table);
    const bool marked = place && place->type == SpiderTable::TYPE_TABLEAU &&
                        std::find(targets.begin(), targets.end(), place->column) != targets.end() &&
                        size_t(place->index) + 1 == table.tableaus[size_t(place->column)].size();
    end();
    if (!marked) return false;
    _jokerTarget = _table.cards().at(location.cardId);
    return throwJoker();
}

// The model pulls at once, so that a game saved while the Joker is in the air already holds the
// pull, its Joker spent and its card on the target; the table shows the pull when the Joker is gone.
bool SpiderJokerSelection::throwJoker() {
    const auto target = _jokerTarget ? _game.place(_jokerTarget->id) : std::nullopt;
    _jokerPull = target ? _game.pullJoker(target->column) : std::nullopt;
    if (!_jokerPull) return false;
    _toolbar.showJokerBadges(_game.jokersLeft());
    _jokerAnimation.throwJoker();
    _table.playSound(SpiderSounds::SOUND_CLICK);
    return true;
}

// The pulled card turns face up in the air when it lay face down; the table settles after it lands.
bool SpiderJokerSelection::land() {
    if (!_jokerPull) return false;
    const SpiderChange change = std::move(*_jokerPull);
    _jokerPull.reset();
    for (const auto& column : _table.tableaus()) ComMobileSolitaire::bringToFrontArray(column);
    _host.showModel();
    const SpiderChange::CardMove& pulled = change.cards.front();
    const auto& card = _table.cards().at(pulled.cardId);
    card->setBackside(pulled.from.backside);
    const auto firstRow = _table.getTableauCardPos(0, 0);
    const double cardHeight = _table.layoutPoint("cardSize").value_or(rt::gpu::Point{0, card->height()}).y;
    _jokerAnimation.flyPulledCard(card, pulled.from.backside, (firstRow ? firstRow->y : card->y()) - cardHeight);
    return true;
}

void SpiderJokerSelection::clear() {
    _jokerAnimation.clear();
    _jokerPull.reset();
    _jokerTarget.reset();
}
