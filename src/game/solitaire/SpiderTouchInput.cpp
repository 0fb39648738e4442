/*
 * Turns touches on the Spider table into moves. holdRun() picks up a run, draggingCard() follows
 * it, and endHold() settles it as a drop, a tap or a slide back. If slide selection is on, a hold
 * first waits in STEP_WAITZOOMING and may go on to the balloon of STEP_ZOOMING, where the finger
 * picks another card of the column. The held and selected cards live in the table's lists, moves
 * go through SpiderGame, and the host changes the step and shows the result. The model decides
 * whether a move counts; the sprites only supply positions.
 */
#include "game/solitaire/SpiderTouchInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/GameScreen.h"
#include "game/QuorvaneButtonDisplayState.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "game/solitaire/SpiderDropArea.h"
#include "game/solitaire/SpiderSounds.h"
#include "game/solitaire/SpiderSteps.h"
#include "game/solitaire/SpiderZoomingBaloon.h"
#include "game/solitaire/spider/SettingManager.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "game/solitaire/spider/SpiderRules.h"
#include "general/AdManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/gpu/Quad.h"
#include "rt/gpu/Sprite.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TouchEvent.h"
#include "rt/tween/Tween.h"

namespace {

constexpr double ZOOMING_FADE_TIME = 0.1;
constexpr int ZOOMING_MIRROR_COLUMN = 5;   // the balloon opens to the left from this column on

}

SpiderTouchInput::SpiderTouchInput(ComMobileSolitaire& table, SpiderGame& game, Host& host)
    : _table(table), _game(game), _host(host) {}

SpiderTouchInput::~SpiderTouchInput() = default;

void SpiderTouchInput::setThresholds(int zooming, int click) {
    _zoomingThreshold = zooming;
    _clickThreshold = click;
}

void SpiderTouchInput::setBaloonTexture(std::shared_ptr<rt::gpu::Texture> texture) {
    _textureZoomingBaloon = std::move(texture);
}

SpiderTouchInput::CardPtr SpiderTouchInput::selectedCard() const {
    const auto& selected = std::as_const(_table).selectedCards();
    return selected.empty() ? nullptr : selected.front();
}

// Lays a transparent quad on each column's slot, so that an empty column can be tapped. Size and
// place are fixed when the quad is made, which is why the old ones are thrown away first.
void SpiderTouchInput::rebuildTableauSpaces() {
    clearTableauSpaces();
    const auto size = _table.layoutPoint("cardSize");
    const auto& layer = _table.baseSprite();
    if (!layer || !size) return;
    const int bottom = _table.getBottomCardIndex();
    for (int column = 0; column < SpiderTable::TABLEAU_COUNT; ++column) {
        const auto slot = _table.getTableauCardPos(column, 0);
        if (!slot) continue;
        auto space = std::make_shared<rt::gpu::Quad>(size->x, size->y, 0x000000);
        space->setAlpha(0);
        // A slot is the centre of a card, a quad is placed by its corner: slot (100, 80) and a
        // card of 60 by 90 give (70, 35).
        space->setX(slot->x - size->x / 2);
        space->setY(slot->y - size->y / 2);
        space->addEventListener(rt::gpu::Event::TOUCH, [this, column](rt::gpu::Event& event) { onTableauSpaceTouch(event, column); });
        // Beneath the lowest card, so that cards get the touch before the quad does. The index is
        // read once and stays right, since an insertion there pushes the cards up by one.
        if (bottom >= 0) layer->addChildAt(space, bottom);
        else layer->addChild(space);
        _tableauSpaces.push_back(space);
    }
}

void SpiderTouchInput::clearTableauSpaces() {
    for (const auto& space : _tableauSpaces) space->removeFromParent(true);
    _tableauSpaces.clear();
}

void SpiderTouchInput::clear() {
    clearTableauSpaces();
    clearTouchParts();
}

void SpiderTouchInput::setHoverCard(const CardPtr& card) {
    if (card == _hoverCard) return;
    // A selected card keeps its border when the drop target moves off it.
    if (_hoverCard) _hoverCard->setSelected(_hoverCard == selectedCard());
    _hoverCard = card;
    if (_hoverCard) _hoverCard->setSelected(true);
}

void SpiderTouchInput::setSelectedCard(const CardPtr& card) {
    // Hover and selection share one border. The card that loses the selection stays lit if it is
    // still the drop target, the mirror of what setHoverCard() does.
    if (const auto previous = selectedCard()) previous->setSelected(previous == _hoverCard);
    auto& selected = _table.selectedCards();
    selected.clear();
    if (!card) return;
    selected.push_back(card);
    // The move count is the selection's stamp; dropStaleSelection() compares it with the current
    // one.
    _selectedMoves = _game.counters().moves;
    card->setSelected(true);
}

// A tap selection belongs to the table it was made on: a deal, an undo or a Joker since then
// drops it, so that it never moves cards the player did not choose.
void SpiderTouchInput::dropStaleSelection() {
    if (!_table.selectedCards().empty() && _game.counters().moves != _selectedMoves) setSelectedCard(nullptr);
}

// Unlike setSelectedCard(nullptr), this turns the border off even on the card that is the current
// drop target.
void SpiderTouchInput::dropTapSelection() {
    auto& selected = _table.selectedCards();
    for (const auto& card : selected) card->setSelected(false);
    selected.clear();
}

// Geometry first, rules second: getDropTargets() lists the columns the held run can reach on
// screen, and SpiderRules picks one of them. The pick has to be a column from that list, because
// the find_if result is dereferenced directly. Nothing is returned when no run is held or its head
// is not in a column of the model.
std::optional<GpuSolitaireCardTarget> SpiderTouchInput::chooseDropTarget() {
    const auto& held = _table.dragCards();
    const auto& layer = _table.baseSprite();
    if (held.empty() || !layer) return std::nullopt;
    const auto from = _game.place(held.front()->id);
    if (!from || from->type != SpiderTable::TYPE_TABLEAU) return std::nullopt;
    rt::gpu::Rectangle bounds = held.front()->bounds(layer.get());
    // The first and last cards together span the run, so the cards between need no look.
    if (held.size() > 1) bounds = bounds.unite(held.back()->bounds(layer.get()));
    const auto targets = getDropTargets(bounds);
    const auto column = SpiderRules::chooseDropTarget(_game.table(), from->column, from->index, targets);
    if (!column) return std::nullopt;
    return *std::find_if(targets.begin(), targets.end(), [&column](const auto& t) { return t.column == *column; });
}

std::vector<GpuSolitaireCardTarget> SpiderTouchInput::getDropTargets(const rt::gpu::Rectangle& held) {
    const auto size = _table.layoutPoint("cardSize");
    const auto& layer = _table.baseSprite();
    if (!size || !layer) return {};
    const auto& dragged = _table.dragCards();
    const auto& tableaus = _table.tableaus();
    std::vector<rt::gpu::Rectangle> areas;
    for (int c = 0; c < int(tableaus.size()); ++c) {
        const auto slot = _table.getTableauCardPos(c, 0);
        // A missing slot gives up the whole list: the position in areas stands for the column
        // number, and a gap would shift the later ones.
        if (!slot) return {};
        const auto& column = tableaus[c];
        std::optional<rt::gpu::Rectangle> top;
        // Finds the uppermost card that is not being dragged, since held cards are still listed in
        // their column. With five cards and the last two held, indices 4 and 3 are passed over and
        // 2 is taken. Index 0 is left out; the area is then built without a top card.
        for (int i = int(column.size()) - 1; i >= 1 && !top; --i)
            if (std::find(dragged.begin(), dragged.end(), column[i]) == dragged.end())
                top = column[i]->bounds(layer.get());
        areas.push_back(SpiderDropArea::columnArea(*slot, *size, ComMobileSolitaire::SCRSIZE_CY, top));
    }
    return SpiderDropArea::candidates(held, areas, size->x);
}

// The column the held run would land on lights up: its top card's border, or the marker over
// an empty column.
void SpiderTouchInput::showDropTarget() {
    // At most one of the two marks shows: the hover border for a column with cards, the marker
    // card for an empty one. Without a target both go out.
    const auto target = chooseDropTarget();
    const auto* column = target ? &_table.tableaus().at(target->column) : nullptr;
    setHoverCard(column && !column->empty() ? column->back() : nullptr);
    const auto slot = column && column->empty() ? _table.getTableauCardPos(target->column, 0) : std::nullopt;
    const auto& layer = _table.baseSprite();
    if (!slot || !_targetCard || !layer) {
        hideTargetCard();
        return;
    }
    _targetCard->setX(slot->x);
    _targetCard->setY(slot->y);
    // A marker already on the layer is only moved. A new one goes under the lowest card, so the
    // held run is drawn over it.
    if (!_targetCard->parent()) {
        const int bottom = _table.getBottomCardIndex();
        if (bottom >= 0) layer->addChildAt(_targetCard, bottom);
        else layer->addChild(_targetCard);
    }
    _targetCard->setSelected(true);
}

void SpiderTouchInput::hideTargetCard() {
    if (!_targetCard) return;
    _targetCard->setSelected(false);
    _targetCard->removeFromParent();
}

// Only a run the rules let go is picked up. It hangs half a card above the finger, so the finger
// does not hide it; held still, it may open the slide-selection balloon.
void SpiderTouchInput::holdRun(const GpuSolitaireCardLocation& location) {
    if (!SpiderRules::canDrag(_game.table(), location.column, location.index)) return;
    const auto& column = _table.tableaus().at(location.column);
    auto& held = _table.dragCards();
    // Copies the pointers and leaves the column's own list as it is, so a cancelled hold has no
    // pile to repair. The run is everything from the touched card to the end of the column.
    held.assign(column.begin() + location.index, column.end());
    ComMobileSolitaire::bringToFrontArray(held);
    const auto size = _table.layoutPoint("cardSize");
    _table.setDragPoint({0, size ? size->y / 2 : 0});
    _table.followFinger();
    // The countdown starts afresh with every hold. Without slide selection the step is main at
    // once, and drop targets show from the first movement.
    _untilZooming = UNTIL_ZOOMING_TIME;
    _host.setStep(SettingManager::statusSlideSelection ? SpiderSteps::STEP_WAITZOOMING : SpiderSteps::STEP_MAIN);
}

// Called as the finger moves a held run. In STEP_WAITZOOMING only the selection is looked at here;
// stepWaitZooming() watches the distance in that step.
void SpiderTouchInput::draggingCard() {
    if (!_table.selectedCards().empty()) {
        const int64_t held = heldMs();
        const double dx = std::abs(_table.dragCurPos().x - _table.dragStartPos().x);
        const double dy = std::abs(_table.dragCurPos().y - _table.dragStartPos().y);
        // The exact opposite of isTap(): with a threshold of 10, a shift of 9 keeps the selection
        // and 10 drops it, while a hold of exactly CLICK_TIME still counts as a tap.
        if (held > CLICK_TIME || dx >= _clickThreshold || dy >= _clickThreshold) setSelectedCard(nullptr);
    }
    const int step = _table.currentStep();
    if (step == SpiderSteps::STEP_MAIN) showDropTarget();
    else if (step == SpiderSteps::STEP_ZOOMING) slideZooming();
}

int64_t SpiderTouchInput::heldMs() const {
    auto* app = rt::app::Application::current();
    // Without a running application the hold counts as 0 ms, so distance alone decides about a
    // tap.
    return app ? app->clock().nowMs() - _table.touchTime() : 0;
}

bool SpiderTouchInput::isTap() const {
    const auto now = _table.dragCurPos(), start = _table.dragStartPos();
    return heldMs() <= CLICK_TIME && std::abs(now.x - start.x) < _clickThreshold &&
           std::abs(now.y - start.y) < _clickThreshold;
}

// The drop comes before the tap: a card lifted at once over the next column's legal place goes
// there. A hold whose step was taken over meanwhile (an undo, a new game) only goes back.
void SpiderTouchInput::endHold() {
    auto& held = _table.dragCards();
    if (held.empty()) return;
    // The marks, the balloon and the drag lock are cleared before anything is decided, so every
    // way out below leaves none of them behind.
    setHoverCard(nullptr);
    hideTargetCard();
    fadeOutZooming();
    _table.setDragCardMovable(true);
    dropStaleSelection();
    const int step = _table.currentStep();
    if (step != SpiderSteps::STEP_MAIN && step != SpiderSteps::STEP_WAITZOOMING && step != SpiderSteps::STEP_ZOOMING) {
        _table.cancelDragCards(false);
        return;
    }
    // A copy of the pointer, not a reference into held: the list is the table's own and is emptied
    // on the way, while head is still in use.
    const CardPtr head = held.front();
    if (const auto target = chooseDropTarget()) {
        // The game has the last word. If it refuses the move, the hold goes on to be judged as a
        // tap or a slide back.
        if (const auto moved = _game.moveRun(head->id, target->column)) {
            setSelectedCard(nullptr);
            // The table must no longer hold the run when the host shows the change, as its cards
            // now belong to another column.
            held.clear();
            _table.playSound(SpiderSounds::SOUND_PUT);
            _host.showChange(*moved);
            return;
        }
    }
    if (isTap()) {
        tapCard(head);
        return;
    }
    setSelectedCard(nullptr);
    slideBack();
}

// With a selection, a tap on another column's top card one higher moves the selected run there;
// otherwise the tapped card takes the selection, or gives it up when it had it.
void SpiderTouchInput::tapCard(const CardPtr& card) {
    _table.cancelDragCards(false);
    if (const auto selected = selectedCard()) {
        const auto column = SpiderRules::tapMoveColumn(_game.table(), selected->id, card->id);
        // A move made here ends the tap, since showChange() takes over from there. A refused one
        // falls through, and the tapped card takes the selection instead.
        if (column && moveSelectedRun(*column)) return;
    }
    setSelectedCard(card == selectedCard() ? nullptr : card);
    _host.setStep(SpiderSteps::STEP_MAIN);
}

// Checked against the model as it stands: the selection must still head a movable run.
bool SpiderTouchInput::moveSelectedRun(int column) {
    const auto selected = selectedCard();
    const auto moved = selected ? _game.moveRun(selected->id, column) : std::nullopt;
    if (!moved) return false;
    // Cleared before the change is shown, so the moved card does not keep its border.
    setSelectedCard(nullptr);
    _table.playSound(SpiderSounds::SOUND_PUT);
    _host.showChange(*moved);
    return true;
}

void SpiderTouchInput::slideBack() {
    // The sound depends on cancelDragCards() answering true; the return to the main step does not.
    if (_table.cancelDragCards(true)) _table.playSound(SpiderSounds::SOUND_SLIDE);
    _host.returnToMain();
}

// Only while the player may act and holds nothing: a move from here while the table settles or
// a run is held would act on a table that is about to change.
void SpiderTouchInput::onTableauSpaceTouch(rt::gpu::Event& event, int column) {
    const auto* space = dynamic_cast<const rt::gpu::DisplayObject*>(event.currentTarget());
    if (!space || !static_cast<rt::gpu::TouchEvent&>(event).getTouch(space, rt::gpu::TouchPhase::Began)) return;
    // Comes before the test for a selection, so that one made before the latest move counts as
    // none.
    dropStaleSelection();
    if (_table.currentStep() != SpiderSteps::STEP_MAIN || !_table.dragCards().empty() || !selectedCard()) return;
    // The quad also lies under columns with cards, where a tap must not move the selected run.
    if (!_game.table().tableaus.at(size_t(column)).empty()) return;
    // The touch is used up only when a run has moved; otherwise it travels on to other listeners.
    if (moveSelectedRun(column)) event.stopPropagation();
}

// Made with the first game; a retry starts with none of them showing.
void SpiderTouchInput::prepareTouchParts() {
    // Without the atlas the marker stays null and the next call tries again; the methods that use
    // it check for that.
    if (!_targetCard && ComMobileSolitaire::textureAtlas()) {
        _targetCard = std::make_shared<GpuSolitaireCard>(&_table);
        prepareTargetCard();
    }
    if (!_zoomingBaloon) _zoomingBaloon = std::make_shared<SpiderZoomingBaloon>(&_table, _textureZoomingBaloon);
    setHoverCard(nullptr);
    hideTargetCard();
    _zoomingBaloon->removeFromParent();
    _table.setDragCardMovable(true);
}

void SpiderTouchInput::prepareTargetCard() {
    const auto art = _table.layoutPoint("originalCardSize");
    if (!_targetCard || !art) return;
    // The marker can be on the table while it is prepared again for another size, so its lit state
    // is read from its parent and put back at the end.
    const bool shown = bool(_targetCard->parent());
    _targetCard->prepareNullCard(*art, ComMobileSolitaire::textureSelect());
    _targetCard->setScaleX(_table.cardScale());
    _targetCard->setScaleY(_table.cardScale());
    // The marker must not take the touch meant for the slot beneath it.
    _targetCard->setTouchable(false);
    _targetCard->setSelected(shown);
}

// Drops the parts for good, where prepareTouchParts() only takes them off the screen. The column
// of -1 makes slideZooming() return at once, and the drag lock is lifted in case the balloon was
// open.
void SpiderTouchInput::clearTouchParts() {
    _hoverCard.reset();
    if (_targetCard) _targetCard->finalize();
    _targetCard.reset();
    if (_zoomingBaloon) _zoomingBaloon->removeFromParent(true);
    _zoomingBaloon.reset();
    _zoomingColumn = _zoomingIndex = -1;
    _table.setDragCardMovable(true);
}

// Held still, the finger opens the balloon; moved a third of a card first, it simply drags.
void SpiderTouchInput::stepWaitZooming() {
    const auto size = _table.layoutPoint("cardSize");
    if (_table.dragCards().empty() || !size) {
        _host.setStep(SpiderSteps::STEP_MAIN);
        return;
    }
    const auto now = _table.dragCurPos(), start = _table.dragStartPos();
    // For a card of 60 by 90 the wait ends at 20 pixels sideways or 30 up or down. The target is
    // shown at once, since the finger may already be over another column.
    if (std::abs(now.x - start.x) >= size->x / 3 || std::abs(now.y - start.y) >= size->y / 3) {
        _host.setStep(SpiderSteps::STEP_MAIN);
        showDropTarget();
        return;
    }
    // Runs down by the frame's time on each call; holdRun() sets the starting value.
    _untilZooming -= GameScreen::curTime;
    if (_untilZooming > 0) return;
    // A hold this long is no tap, so the selection goes before the balloon opens.
    setSelectedCard(nullptr);
    beginZooming();
    _host.setStep(SpiderSteps::STEP_ZOOMING);
}

void SpiderTouchInput::beginZooming() {
    const auto& held = _table.dragCards();
    const auto place = held.empty() ? std::nullopt : _game.place(held.front()->id);
    const auto size = _table.layoutPoint("cardSize");
    const auto& layer = _table.baseSprite();
    // The place comes from the model, and the balloon opens only for a run that lies in a column.
    if (!_zoomingBaloon || !layer || !size || !place || place->type != SpiderTable::TYPE_TABLEAU) return;
    _zoomingColumn = place->column;
    _zoomingIndex = place->index;
    showZoomingCards();
    const bool mirrored = _zoomingColumn >= ZOOMING_MIRROR_COLUMN;
    const double scale = _table.cardScale();
    const auto finger = _table.dragCurPos();
    _zoomingBaloon->setScaleX(scale);
    _zoomingBaloon->setScaleY(scale);
    const double height = (_textureZoomingBaloon ? _textureZoomingBaloon->height() : 0) * scale;
    _zoomingBaloon->setY(SpiderZoomingBaloon::placementY(finger.y, height, bannerBottom(), ComMobileSolitaire::SCRSIZE_CY));
    const double first = _table.getTableauCardPos(_zoomingColumn, 0).value_or(finger).x;
    // The balloon stands at the edge of the column: for a column centred at 100 and a card 60
    // wide, x is 130, or 70 when mirrored. Columns 0 to 4 open to the right, the later ones to the
    // left.
    _zoomingBaloon->setX(first + (mirrored ? -size->x / 2 : size->x / 2));
    _zoomingBaloon->setAlpha(0);
    if (!_zoomingBaloon->parent()) layer->addChild(_zoomingBaloon);
    fadeZooming(1);
    // The held run stands still while the finger points at cards in the balloon; slideZooming() or
    // endHold() lets it move again.
    _table.setDragCardMovable(false);
    _zoomingStartPos = finger;
}

void SpiderTouchInput::showZoomingCards() {
    const SpiderTable& table = _game.table();
    const auto& pile = table.tableaus.at(size_t(_zoomingColumn));
    SpiderZoomingBaloon::Faces faces;
    // Slot 1 is the card pointed at, slots 0 and 2 its neighbours. A slot beyond either end of the
    // column stays empty: at index 0, slots 1 and 2 show cards 0 and 1. The last value of a face
    // is true for a card that heads no movable run.
    for (int k = 0; k < 3; ++k) {
        const int i = _zoomingIndex - 1 + k;
        if (i < 0 || i >= int(pile.size())) continue;
        const SpiderCard& card = pile[size_t(i)];
        faces[size_t(k)] = SpiderZoomingBaloon::Face{card.mark, card.number, card.backside,
                                                     !SpiderRules::canDrag(table, _zoomingColumn, i)};
    }
    const auto art = _table.layoutPoint("originalCardSize").value_or(rt::gpu::Point{0, 0});
    _zoomingBaloon->showCards(faces, _zoomingColumn >= ZOOMING_MIRROR_COLUMN, QuorvaneButtonDisplayState::bigSize, art,
                              ComMobileSolitaire::textureAtlas(), ComMobileSolitaire::textureCardBack(),
                              ComMobileSolitaire::textureSelect());
}

// Sideways takes the run of the card pointed at out of the column; up and down point at the
// card before or after, never at a face-down one.
void SpiderTouchInput::slideZooming() {
    const SpiderTable& table = _game.table();
    // The stored position may be unset or past the end of a column that has become shorter; both
    // are left alone.
    if (_zoomingColumn < 0 || _zoomingIndex >= int(table.tableaus.at(size_t(_zoomingColumn)).size())) return;
    const auto& pile = table.tableaus[size_t(_zoomingColumn)];
    const auto finger = _table.dragCurPos();
    const double dx = finger.x - _zoomingStartPos.x;
    const double dy = finger.y - _zoomingStartPos.y;
    // Sideways is tested before up and down, so a slanted slide pulls the run out. If that card
    // cannot be dragged, the vertical test still gets its turn.
    if (std::abs(dx) >= _zoomingThreshold && SpiderRules::canDrag(table, _zoomingColumn, _zoomingIndex)) {
        const auto& column = _table.tableaus().at(size_t(_zoomingColumn));
        // The run taken now may begin at another card than the one first held. Putting the whole
        // column back in place first keeps cards that are no longer held from being left at the
        // finger.
        for (const auto& card : column) _table.updateCardPos(card);
        fadeOutZooming();
        auto& held = _table.dragCards();
        held.assign(column.begin() + _zoomingIndex, column.end());
        ComMobileSolitaire::bringToFrontArray(held);
        _table.setDragCardMovable(true);
        _table.followFinger();
        _host.setStep(SpiderSteps::STEP_MAIN);
        showDropTarget();
        return;
    }
    if (std::abs(dy) < _zoomingThreshold) return;
    // One step per call however far the finger went: with a threshold of 20, a slide of 45 moves
    // on by one card and the count starts again from there.
    const int next = _zoomingIndex + (dy > 0 ? 1 : -1);
    if (next < 0 || next >= int(pile.size())) return;
    // Set before the face-down test, so pushing against a face-down card uses up the distance too.
    // At the end of the column it is not set, and the distance keeps adding up.
    _zoomingStartPos = finger;
    if (pile[size_t(next)].backside) return;
    _zoomingIndex = next;
    showZoomingCards();
}

void SpiderTouchInput::fadeOutZooming() {
    if (!_zoomingBaloon) return;
    // The borders go out at once while the balloon fades. One that is not on the layer needs no
    // fade.
    _zoomingBaloon->setBordersOff();
    if (_zoomingBaloon->parent()) fadeZooming(0);
}

// Each fade supersedes the one before, so a fade-out still running never hides a new opening.
void SpiderTouchInput::fadeZooming(double alpha) {
    const int fade = ++_zoomingFade;
    // Held weakly, so a fade still running does not keep a dropped balloon alive.
    const std::weak_ptr<SpiderZoomingBaloon> weak = _zoomingBaloon;
    auto tween = std::make_shared<rt::tween::Tween>(ZOOMING_FADE_TIME);
    // Starts from the present alpha, so a fade that cuts into another goes on without a jump.
    tween->animate([weak] { const auto baloon = weak.lock(); return baloon ? baloon->alpha() : 0.0; },
                   [this, weak, fade, alpha](double value) {
                       const auto baloon = weak.lock();
                       if (!baloon || fade != _zoomingFade) return;
                       baloon->setAlpha(value);
                       // Only a fade to 0 takes the balloon off the layer, and only once it is
                       // fully transparent; a fade-in starting at 0 leaves it there.
                       if (alpha <= 0 && value <= 0) baloon->removeFromParent();
                   },
                   alpha);
    _table.addTween(tween);
}

// The lower edge of the banner, above which the balloon is not to be placed: y = 10 and a height
// of 50 give 60. Without a position it is 0, and without a known size the position alone counts.
double SpiderTouchInput::bannerBottom() const {
    const auto& ads = AdManager::curManager();
    const auto& at = _table.isPortrait() ? ads.adFloatPosPortrait : ads.adFloatPosLandscape;
    const auto size = ads.curAdSize();
    return at ? at->y + (size ? size->y : 0) : 0;
}
