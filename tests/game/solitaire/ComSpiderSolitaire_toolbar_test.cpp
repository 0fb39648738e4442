#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Main.h"
#include "game/CommandList.h"
#include "game/GameScreen.h"
#include "game/solitaire/ComSpiderSolitaire.h"
#include "game/solitaire/spider/SpiderSaveDocument.h"
#include "game/ui/GpuToolbar.h"
#include "rt/fs/Directories.h"
#include "rt/gpu/Button.h"
#include "rt/gpu/Scene.h"
#include "rt/store/LocalStore.h"
#include "rt/xml/Document.h"
#include "RealGameRun.h"
#include "spider/WonGame.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using Spider = ComSpiderSolitaire;

// The spread of a grey button over the translucent bar on the wallpaper (white pictures show
// about 8).
constexpr double GREY = 12;

// How a button is drawn where it stands: the mean of its pixels' channels and their spread
// (the largest channel less the smallest), which grey and dimmed pictures lack.
struct Look {
    double brightness = 0;
    double colourfulness = 0;
};

Look lookOf(const rt::draw::BitmapData& shot, const rt::gpu::Button& button) {
    const auto b = button.bounds(nullptr);
    Look look;
    int n = 0;
    for (int y = int(std::ceil(b.y)); y < int(b.y + b.height); ++y)
        for (int x = int(std::ceil(b.x)); x < int(b.x + b.width); ++x) {
            const uint32_t p = shot.getPixel32(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, bl = p & 0xFF;
            look.brightness += (r + g + bl) / 3.0;
            look.colourfulness += std::max({r, g, bl}) - std::min({r, g, bl});
            ++n;
        }
    if (n > 0) {
        look.brightness /= n;
        look.colourfulness /= n;
    }
    return look;
}

// The real game taking up a stored game one settling from its win.
class SpiderToolbarLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::fs::Directories::setCurrent(rt::fs::Directories(rt::fs::Directories::DEFAULT_APPLICATION_ID,
                                                            testpaths::scratchDir("spider_toolbar_look")));
        const std::string record = std::string(rt::xml::Document::DECLARATION) + "\n<data>" +
                                   SpiderSaveDocument::write(spidertest::wonGameLastMove()) + "</data>";
        rt::store::LocalStore store(rt::fs::Directories::current().userDirectory().root());
        ASSERT_TRUE(store.setItem(Main::RECORD_SAVE, record));
        harness = std::make_unique<testsupport::Harness>(360, 640, "en");
        main = std::make_unique<Main>(harness->app());
        harness->step(16, 4);
        spider = std::dynamic_pointer_cast<Spider>(GameScreen::commands->getItem(0));
        ASSERT_TRUE(spider);
    }
    void TearDown() override { solitairetest::endRealGame(spider, main, harness); }

    std::unique_ptr<testsupport::Harness> harness;
    std::unique_ptr<Main> main;
    std::shared_ptr<Spider> spider;
};

// After the win and its score screen, each disabled button is drawn darker than itself enabled,
// and grey, whatever its picture's colours and whatever it carries (the Joker's marks).
TEST_F(SpiderToolbarLookTest, AfterAWinEveryDisabledButtonLooksDisabled) {
    for (int i = 0; i < 3000 && spider->currentStep() != Spider::STEP_IDLE; ++i) {
        harness->step();
        if (const auto& close = spider->closeButton()) {
            const auto c = close->localToGlobal({close->width() / 2, close->height() / 2});
            harness->tap(float(c.x), float(c.y));
        }
    }
    ASSERT_EQ(spider->currentStep(), Spider::STEP_IDLE) << "back at the table after the score screen";
    auto& bar = *spider->toolbar();
    bar.show();
    harness->step(16, 30);
    harness->saveScreenshot(testpaths::scratchDir("spider_toolbar_look_shots") / "toolbar_after_win.png");
    const auto shown = harness->screenshot();
    int disabled = 0;
    for (int n = 0; n < bar.length(); ++n) {
        auto& button = *bar.getItem(n);
        if (button.enabled()) continue;
        ++disabled;
        const Look off = lookOf(shown, button);
        button.setEnabled(true);
        rt::gpu::Scene::current()->render();
        const Look on = lookOf(harness->screenshot(), button);
        button.setEnabled(false);
        EXPECT_LT(off.brightness, on.brightness * 0.85) << "button " << n << " is dimmed";
        EXPECT_LT(off.colourfulness, GREY) << "button " << n << " is grey";
    }
    EXPECT_EQ(disabled, 3) << "the Joker, Undo and Hint wait for the next deal";
}

}  // namespace
