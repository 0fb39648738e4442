#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/solitaire/GpuSolitaireCard.h"
#include "game/ui/GpuButtonTesting.h"
#include "rt/gpu/Texture.h"
#include "rt/gpu/TextureAtlas.h"
#include "support/TestPaths.h"

namespace {

struct Rgb {
    int r, g, b;
};
Rgb rgb(uint32_t argb) { return {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)}; }
int luma(Rgb c) { return c.r + c.g + c.b; }

// Every suit and rank in four rows, then a row of the looks: three backs, a selected card, a
// blinking card at the peak of its pulse, a grey card, a boosted back beside the plain one and
// the Joker. Both atlas sizes; the pictures land in the scratch folder for looking at.
class CardRowLook : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int GAP = 4;
    static constexpr int MARGIN = 6;
    static constexpr uint32_t TABLE = 0x2E6B50;

    void SetUp() override {
        const auto dir = testpaths::assetDir();
        atlas = rt::gpu::TextureAtlas::fromFiles(dir / (GetParam() + ".png"), dir / (GetParam() + ".xml"));
        const auto face = atlas->getTexture("card");
        w = int(face->width());
        h = int(face->height());
        stage = std::make_unique<widgettest::WidgetStage>(MARGIN * 2 + 13 * w + 12 * GAP, MARGIN * 2 + 5 * h + 4 * GAP);
        GpuSolitaireCard::prepareSelectTextures({double(w), double(h)});
    }
    void TearDown() override {
        stage.reset();
        GpuSolitaireCard::releaseSelectTextures();
    }

    int centreX(int column) const { return MARGIN + column * (w + GAP) + w / 2; }
    int centreY(int row) const { return MARGIN + row * (h + GAP) + h / 2; }

    std::shared_ptr<GpuSolitaireCard> place(int mark, int number, int column, int row, const std::string& back = "card_back00") {
        auto card = std::make_shared<GpuSolitaireCard>(nullptr);
        card->loadFromTexture(atlas, mark, number, atlas->getTexture(back), atlas->getTexture("card_select"), 1);
        card->setCardScale(1);   // pressed into one picture, as the game shows it
        card->setX(centreX(column));
        card->setY(centreY(row));
        stage->root->addChild(card);
        return card;
    }

    std::shared_ptr<rt::gpu::TextureAtlas> atlas;
    std::unique_ptr<widgettest::WidgetStage> stage;
    int w = 0, h = 0;
};

TEST_P(CardRowLook, EverySuitAndRankAndEveryLook) {
    for (int mark = 0; mark < 4; ++mark)
        for (int number = 0; number < 13; ++number) place(mark, number, number, mark);
    for (int i = 0; i < 3; ++i) place(0, 0, i, 4, i == 0 ? "card_back00" : i == 1 ? "card_back05" : "card_back16")->setBackside(true);
    place(1, 12, 3, 4)->setSelected(true);
    auto blinking = place(2, 0, 4, 4);
    blinking->setBlink(true);
    place(3, 6, 5, 4)->setGray(true);
    place(0, 9, 6, 4, "card_back02")->setBackside(true);
    auto boosted = place(0, 9, 7, 4, "card_back02");
    boosted->setBackside(true);
    boosted->setBright(0.3);
    place(4, 0, 8, 4);
    stage->frame(31);   // half a pulse: the blink veil at its fullest
    stage->shoot("cards", GetParam());
    const auto shot = stage->harness.screenshot();
    auto at = [&](int x, int y) { return rgb(shot.getPixel32(x, y)); };

    // Nothing cut off: the last column and the last row stand inside the picture on their faces
    // (beside the King's picture, which fills the middle of his card).
    EXPECT_GT(luma(at(centreX(12) + w / 2 - 3, centreY(3))), 600);
    EXPECT_GT(luma(at(centreX(8), centreY(4) + h / 2 - 3)), 600);
    const int border = w / 10;
    // The selection border crawls over the card's edge: red shows over the white face.
    bool red = false;
    for (int x = centreX(3) - w / 2; x < centreX(3) + w / 2; ++x) {
        const Rgb c = at(x, centreY(4) - h / 2 + border / 2);
        red = red || (c.r > 200 && c.g < 190 && c.b < 190);
    }
    EXPECT_TRUE(red);
    // The blink veil tints the face blue, the grey veil dims it, the boost lifts the back.
    const Rgb plain = at(centreX(1), centreY(2));
    const Rgb blue = at(centreX(4), centreY(4) + h / 4);
    EXPECT_GT(blue.b - blue.r, 60);
    EXPECT_LT(luma(at(centreX(5), centreY(4) + h / 4)), luma(plain) - 20);
    EXPECT_GT(luma(at(centreX(7), centreY(4) - h / 4)), luma(at(centreX(6), centreY(4) - h / 4)) + 100);
    // Backs differ from one another and from the face.
    EXPECT_NE(shot.getPixel32(centreX(0), centreY(4) - h / 4), shot.getPixel32(centreX(1), centreY(4) - h / 4));
    EXPECT_LT(luma(at(centreX(0), centreY(4) - h / 4)), 600);
}

INSTANTIATE_TEST_SUITE_P(Atlases, CardRowLook, ::testing::Values("texture_s", "texture_m"));

}
