/*
 * Checks how a text field turns its text and settings into a picture and a layout. The picture is
 * made when it is asked for and kept until a property that affects it changes, which the tests
 * follow through shared and weak pointers. The layout is read through textBounds, in the field's
 * own coordinates, and compared with the box less a gutter of 2 on each side. The last test draws
 * a field on a stage and reads the pixels back.
 */
#include <gtest/gtest.h>

#include "SoftwareCanvas.h"
#include "rt/gpu/Stage.h"
#include "rt/gpu/TextField.h"
#include "rt/gpu/Texture.h"

using namespace rt::gpu;

TEST(TextField, PictureIsKeptUntilAPropertyChanges) {
    TextField field(100, 30, "Score", "Verdana", 14, 0xFFFFFF);
    auto first = field.texture();
    ASSERT_TRUE(first);
    EXPECT_EQ(field.texture(), first);
    // A weak pointer shows when the picture is freed without keeping it alive.
    std::weak_ptr<Texture> firstHeld = first;

    field.setText("Score");        // equal values change nothing
    field.setColor(0xFFFFFF);
    field.setFontSize(14);
    field.setX(40);                // neither does moving it
    field.bounds(nullptr);
    EXPECT_EQ(field.texture(), first);
    // The test has to give up its own reference; otherwise the picture could not expire after the
    // rebuild below.
    first.reset();
    EXPECT_FALSE(firstHeld.expired()) << "the field keeps its picture";

    field.setText("Moves");
    field.setBold(true);           // several changes, one rebuild at the next use
    auto second = field.texture();
    EXPECT_TRUE(firstHeld.expired()) << "the old picture is freed";
    EXPECT_EQ(field.texture(), second);
}

TEST(TextField, PictureIsTheBoxAndEmptyTextShowsNothing) {
    TextField field(80.7, 24.2, "OK");
    // The picture has whole pixels, so 80.7 x 24.2 is cut down to 80 x 24, while the box itself is
    // not rounded.
    EXPECT_DOUBLE_EQ(field.texture()->width(), 80);
    EXPECT_DOUBLE_EQ(field.texture()->height(), 24);
    EXPECT_DOUBLE_EQ(field.width(), 80.7) << "the box keeps its fraction";

    field.setText("");
    EXPECT_FALSE(field.texture());
    EXPECT_DOUBLE_EQ(field.bounds(&field).width, 80.7);
    field.setBorder(true);
    EXPECT_TRUE(field.texture()) << "a border shows without text";

    // A box without width has no pixels, so not even the border that is still set gives a picture.
    field.setWidth(0);
    EXPECT_FALSE(field.texture());
}

TEST(TextField, AlignmentPlacesTheTextInTheBox) {
    TextField field(200, 60, "Hello");
    Rectangle centred = field.textBounds();
    EXPECT_GT(centred.width, 0);
    EXPECT_NEAR(centred.x + centred.width / 2, 100, 1);
    EXPECT_NEAR(centred.y + centred.height / 2, 30, 1);

    field.setHAlign(TextField::HAlign::Left);
    field.setVAlign(TextField::VAlign::Top);
    EXPECT_DOUBLE_EQ(field.textBounds().x, 2);   // the native field's gutter
    EXPECT_DOUBLE_EQ(field.textBounds().y, 2);

    field.setHAlign(TextField::HAlign::Right);
    field.setVAlign(TextField::VAlign::Bottom);
    // The gutter counts on the far sides too: 200 - 2 = 198 and 60 - 2 = 58.
    EXPECT_NEAR(field.textBounds().right(), 198, 1);
    EXPECT_NEAR(field.textBounds().bottom(), 58, 1);
}

TEST(TextField, AutoSizeFollowsTheText) {
    TextField field(10, 10, "GAME PAUSED", "Verdana", 40);
    field.setAutoSize(TextField::AutoSize::BothDirections);
    double w = field.width();
    double h = field.height();
    EXPECT_GT(w, 100);
    EXPECT_GT(h, 40);
    // The 4 is the gutter on both sides, which the automatic width includes.
    EXPECT_NEAR(field.textBounds().width + 4, w, 1);
    field.setText("GAME PAUSED AGAIN");
    EXPECT_GT(field.width(), w);
    // The same height shows that the longer text still stands on one line: with both directions
    // free, the box widens and does not wrap.
    EXPECT_DOUBLE_EQ(field.height(), h);

    TextField wrapped(120, 10, "one two three four five six seven eight");
    wrapped.setAutoSize(TextField::AutoSize::Vertical);
    EXPECT_DOUBLE_EQ(wrapped.width(), 120) << "the width stays and the text wraps";
    EXPECT_GT(wrapped.height(), 30);
}

TEST(TextField, AutoScaleShrinksTheFontToFit) {
    const char* text = "a rather long caption";
    TextField plain(100, 20, text, "Verdana", 24);
    EXPECT_GT(plain.textBounds().height, 20) << "wraps and overflows at full size";

    TextField scaled(100, 20, text, "Verdana", 24);
    scaled.setAutoScale(true);
    Rectangle r = scaled.textBounds();
    // With the gutter added on both sides, the text itself may be at most 16 high and 96 wide.
    EXPECT_LE(r.height + 4, 20);
    EXPECT_LE(r.width + 4, 100);
}

TEST(TextField, HtmlTextIsReadAsMarkup) {
    TextField field(200, 100, "one<br>two");
    // As plain text the tag is shown as characters on a single line; that height is the measure
    // for the two lines below, and the factor 1.5 tells two lines from one.
    double plain = field.textBounds().height;
    field.setIsHtmlText(true);
    EXPECT_GT(field.textBounds().height, plain * 1.5) << "<br> breaks the line";
}

TEST(TextField, DrawsInItsColourInsideTheBox) {
    auto stage = std::make_shared<Stage>(100, 40);
    auto field = std::make_shared<TextField>(80, 30, "MMMM", "Verdana", 20, 0x00FF00, true);
    field->setX(10);
    field->setY(5);
    field->setBorder(true);
    stage->addChild(field);
    SoftwareCanvas canvas(100, 40);
    canvas.draw(*stage);

    EXPECT_EQ(canvas.rgb(10, 5), 0x00FF00u);    // the border's corners
    // The box starts at (10, 5) and is 80 x 30, so its last pixel is 10 + 80 - 1 = 89 across and 5
    // + 30 - 1 = 34 down.
    EXPECT_EQ(canvas.rgb(89, 34), 0x00FF00u);
    EXPECT_EQ(canvas.rgb(9, 5), 0x000000u);
    Rectangle text = field->textBounds();
    int lit = 0;
    // The bounds are relative to the field, so its position of 10 and 5 is added for each canvas
    // pixel.
    for (int y = int(text.y); y < int(text.bottom()); ++y)
        for (int x = int(text.x); x < int(text.right()); ++x)
            if (canvas.rgb(x + 10, y + 5) == 0x00FF00u) ++lit;
    EXPECT_GT(lit, 20) << "glyph pixels in the text colour";
}
