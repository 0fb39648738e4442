#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Baloon.h"
#include "game/GameScreen.h"
#include "game/GameSoundFactory.h"
#include "game/MessageBox.h"
#include "game/ScrBase.h"
#include "rt/gpu/Scene.h"
#include "rt/gpu/Sprite.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

// Screenshots of a glowing caption, the paged message box and balloons pointing up and down at
// anchors near every edge, in both languages, each with a few pixels checked where a fault
// would show. The pictures stay in the scratch folder for looking at.
namespace {

class FramedPanelLookTest : public ::testing::TestWithParam<const char*> {
protected:
    static constexpr int W = 640;
    static constexpr int H = 960;

    FramedPanelLookTest() : harness(W, H, GetParam()), scene(harness.app()) {
        const bool japanese = std::string(GetParam()) == "ja";
        GameScreen::lang = japanese ? "" : "en";
        GameScreen::fontFace = japanese ? "M+ 1p regular" : "_arial";
        scene.start(root);
        root->addChild(layer);
        layer->resize(W, H);
        layer->setBgColor(0x205030);
        GameScreen::gpu = &scene;
        GameScreen::setNativeStage(&harness.app());
        GameScreen::scrBase = layer;
        GameScreen::scrWidth = W;
        GameScreen::scrHeight = H;
    }
    ~FramedPanelLookTest() override {
        for (auto& balloon : balloons) balloon->finalize();
        GameScreen::setCaption("");
        GameScreen::reset();
        GameSoundFactory::clear();
    }

    bool japanese() const { return std::string(GetParam()) == "ja"; }
    std::string pick(const char* en, const char* ja) const { return japanese() ? ja : en; }

    rt::draw::BitmapData shoot(const std::string& name) {
        harness.step();
        const std::string file = name + "_" + GetParam();
        harness.saveScreenshot(testpaths::scratchDir("framed_panel_look_" + file) / (file + ".png"));
        return harness.screenshot();
    }

    Baloon& balloon(double ax, double ay, int tip, const std::string& text) {
        auto b = std::make_shared<Baloon>();
        layer->addChild(b);
        b->initialize();
        b->tipPosition = tip;
        b->setFromPosition({ax, ay});
        b->setText(text);
        b->open(true);
        balloons.push_back(b);
        return *b;
    }

    // Near each corner, so that the balloons meet all four edges.
    void cornerBalloons(int tip) {
        const double inset = 14;
        const std::string text = pick("Tap a card<br>to move it.", "カードをタップすると<br>移動します。");
        for (double ax : {inset, W - inset})
            for (double ay : {inset, H - inset}) balloon(ax, ay, tip, text);
    }

    static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

    testsupport::Harness harness;
    rt::gpu::Scene scene;
    std::shared_ptr<rt::gpu::Sprite> root = std::make_shared<rt::gpu::Sprite>();
    std::shared_ptr<ScrBase> layer = std::make_shared<ScrBase>();
    std::vector<std::shared_ptr<Baloon>> balloons;
};

TEST_P(FramedPanelLookTest, CaptionWithGlow) {
    GameScreen::captionFormat(0, 0xFFFFFF, GameScreen::CAPTION_HALIGN_CENTER, GameScreen::CAPTION_VALIGN_MIDDLE, 10, 1,
                              -0.25, 0x2D4FAF, "", 0);
    GameScreen::setCaption(pick("Stage Clear!", "ステージクリア！"));
    const auto& image = *GameScreen::textFieldImage();
    const auto shot = shoot("caption_glow");
    EXPECT_GE(image.x(), 0);
    EXPECT_LE(image.x() + image.width(), W);
    // Along the middle row, before the first white of the letters: the glow's blue over the green table.
    const int row = int(image.y() + image.height() / 2);
    bool blue = false;
    for (int x = int(image.x()); x < int(image.x() + image.width()); ++x) {
        const uint32_t p = rgb(shot.getPixel32(x, row));
        if ((p & 0xFF) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0) break;
        blue = blue || (p & 0xFF) > ((p >> 8) & 0xFF) + 0x20;
    }
    EXPECT_TRUE(blue);
}

TEST_P(FramedPanelLookTest, PagedMessageBox) {
    auto box = GameScreen::createMesBox();
    box->setText(pick("<p align='center'><font size='20'>Welcome!</font></p>Tap anywhere to read on.<page>The second page.",
                      "<p align='center'><font size='20'>ようこそ！</font></p>画面をタップすると次へ進みます。<page>二ページ目です。"));
    box->openDirect();
    const auto shot = shoot("message_box");
    const int x = int(box->x()), y = int(box->y()), h = int(box->frameHeight());
    const uint32_t body = rgb(shot.getPixel32(x + 500, y + h - 12));
    EXPECT_GT(body & 0xFF, (body >> 16) & 0xFF) << std::hex << body;   // the blue body
    const uint32_t rail = rgb(shot.getPixel32(x + 300, y + 3));
    EXPECT_GT((rail >> 16) & 0xFF, rail & 0xFF) << std::hex << rail;   // the brown rail
    const auto& cursor = *box->cursor().sprite();
    const uint32_t mark = rgb(shot.getPixel32(int(cursor.x() + cursor.width() / 2), int(cursor.y() + 2)));
    EXPECT_GT((mark >> 16) & 0xFF, 0xC0u) << std::hex << mark;   // the light cursor

    harness.tap(300, 300);
    EXPECT_EQ(box->curPage(), 1);
    shoot("message_box_page2");
}

TEST_P(FramedPanelLookTest, BalloonsPointingUp) {
    cornerBalloons(Baloon::TIPPOSITION_TOP);
    const auto shot = shoot("balloons_up");
    for (const auto& b : balloons) {
        // The tip's point lies on the anchor's level and the body below it is white.
        EXPECT_EQ(rgb(shot.getPixel32(int(b->x()), int(b->y() + 16 + b->frameHeight() / 2) - 2)) & 0xF0F0F0, 0xF0F0F0u);
        EXPECT_GE(b->x() - b->frameWidth() / 2, 4);
        EXPECT_LE(b->y() + 16 + b->frameHeight(), H - 4);
    }
    const auto& first = *balloons.front();   // top left: the tip reaches its anchor
    const uint32_t tip = rgb(shot.getPixel32(int(first.x() + first.tipOffset()), int(first.y() + 8)));
    EXPECT_NE(tip, 0x205030u) << std::hex << tip;
}

TEST_P(FramedPanelLookTest, BalloonsPointingDown) {
    cornerBalloons(Baloon::TIPPOSITION_BOTTOM);
    const auto shot = shoot("balloons_down");
    for (const auto& b : balloons) {
        EXPECT_GE(b->y(), 4);   // at the top edge only the tip's point is kept on screen
        EXPECT_LE(b->x() + b->frameWidth() / 2, W - 4);
    }
    const auto& bottomLeft = *balloons[1];
    const uint32_t tip = rgb(shot.getPixel32(int(bottomLeft.x() + bottomLeft.tipOffset()), int(bottomLeft.y() - 8)));
    EXPECT_NE(tip, 0x205030u) << std::hex << tip;
}

INSTANTIATE_TEST_SUITE_P(Languages, FramedPanelLookTest, ::testing::Values("en", "ja"));

}
