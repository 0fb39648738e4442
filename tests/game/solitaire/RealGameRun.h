#pragma once
// Ends a run of the real application in the order its parts depend on, then drops the card
// textures the game chose for the whole run, so the next test starts as the application does.
#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComMobileSolitaire.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/GpuSolitaireCard.h"
#include "SpiderNewGame.h"
#include "rt/fs/Directories.h"
#include "support/TestPaths.h"

namespace solitairetest {

template <class Game, class App, class Harness>
void endRealGame(std::shared_ptr<Game>& game, std::unique_ptr<App>& main, std::unique_ptr<Harness>& harness) {
    game.reset();
    main.reset();
    harness.reset();
    ComMobileSolitaire::releaseAtlas();
    GpuSolitaireCard::releaseSelectTextures();
}

// Starts the real application, its files in a fresh scratch folder, and runs it until the first
// deal is in play, its New Game dialog answered with one suit; spider is left empty when the
// game never got there.
template <class Harness>
void startRealGame(std::unique_ptr<Harness>& harness, std::unique_ptr<Main>& main, std::shared_ptr<ComSpiderSolitaire>& spider,
                   const std::string& scratch, int width = 360, int height = 640, const std::string& language = "en") {
    rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID, testpaths::scratchDir(scratch)));
    harness = std::make_unique<Harness>(width, height, language);
    main = std::make_unique<Main>(harness->app());
    harness->step(16, 4);
    spider = std::dynamic_pointer_cast<ComSpiderSolitaire>(GameScreen::commands->getItem(0));
    for (int i = 0; spider && i < 300 && spider->currentStep() != ComSpiderSolitaire::STEP_MAIN; ++i) {
        if (spider->radioDialog()) startNewGame(*harness, *spider);   // a first start asks for the game
        harness->step();
    }
    if (spider && spider->currentStep() != ComSpiderSolitaire::STEP_MAIN) spider.reset();
}

}  // namespace solitairetest
