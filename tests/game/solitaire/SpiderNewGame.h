#pragma once
// A start without a stored game waits for the player's choice in the New Game dialog: this runs
// the frames until the dialog is up, answers it with a row (0 one suit, 1 two, 2 four) as OK does,
// and runs on until the deal is under way.
#include <gtest/gtest.h>

#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/ui/GpuRadioDialog.h"

namespace solitairetest {

template <class Harness>
void startNewGame(Harness& harness, ComSpiderSolitaire& spider, int row = 0) {
    for (int i = 0; i < 30 && !spider.radioDialog(); ++i) harness.step();
    ASSERT_TRUE(spider.radioDialog()) << "the New Game dialog is open";
    spider.radioDialog()->setSelectedIndex(row);
    spider.radioDialog()->hide();
    for (int i = 0; i < 60 && spider.storedStep() != ComSpiderSolitaire::STEP_STARTGAME; ++i) harness.step();
    ASSERT_EQ(spider.storedStep(), ComSpiderSolitaire::STEP_STARTGAME) << "the deal is under way";
}

}  // namespace solitairetest
