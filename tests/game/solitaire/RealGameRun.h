#pragma once
// Ends a run of the real application in the order its parts depend on, then drops the card
// textures the game chose for the whole run, so the next test starts as the application does.
#include <memory>

#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"

namespace solitairetest {

template <class Game, class App, class Harness>
void endRealGame(std::shared_ptr<Game>& game, std::unique_ptr<App>& main, std::unique_ptr<Harness>& harness) {
    game.reset();
    main.reset();
    harness.reset();
    ComMobileSolitaire::releaseAtlas();
    GpuSolitaireCard::releaseSelectTextures();
}

}  // namespace solitairetest
