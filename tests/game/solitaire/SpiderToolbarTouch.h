#pragma once
// Presses a toolbar button of the real game as a finger does; small screens keep the toolbar out
// of sight until the toggle brings it, so it is shown first there.
#include <gtest/gtest.h>

#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/ui/GpuToolbar.h"
#include "rt/gpu/Button.h"

namespace solitairetest {

template <class Harness>
void pressToolbarButton(Harness& harness, const ComSpiderSolitaire& spider, int index) {
    const auto& toolbar = spider.toolbar();
    ASSERT_TRUE(toolbar);
    if (!toolbar->shown()) {
        toolbar->show();
        harness.step(16, 30);
    }
    const auto& button = *toolbar->getItem(index);
    const auto centre = button.localToGlobal({button.width() / 2, button.height() / 2});
    harness.tap(float(centre.x), float(centre.y));
}

}  // namespace solitairetest
