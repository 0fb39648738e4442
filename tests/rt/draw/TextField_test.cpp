/*
 * Checks how TextField measures, wraps, aligns, formats, edits and draws text, using a font whose
 * glyph widths are known. A helper builds auto-sized fields whose width follows the text; tests
 * that need a fixed box or particular settings build theirs by hand. Drawing is checked by
 * rasterising a field and looking for pixels with ink or with a certain colour. The last test sets
 * text aside and converts points through nested display objects.
 */
#include <gtest/gtest.h>
#include "DrawTestSupport.h"
#include "rt/draw/Rasterizer.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"

using namespace rt::draw;
using namespace drawtest;

namespace {

// An auto-sized field in DejaVu Sans (what "Verdana" maps to) at 20 px.
std::unique_ptr<TextField> field(const std::string& text, bool html = false) {
    auto f = std::make_unique<TextField>();
    f->setDefaultTextFormat(TextFormat("Verdana", 20, 0x000000));
    f->setAutoSize(TextField::AutoSize::Left);
    f->setMultiline(true);
    // Only the html path reads tags and entities; setText keeps them as literal characters.
    html ? f->setHtmlText(text) : f->setText(text);
    return f;
}

// The leftmost column of bitmap b that has any ink, or -1.
int leftmostInk(const BitmapData& b) {
    // Columns form the outer loop, so the first inked pixel found is in the leftmost inked column,
    // whatever its row.
    for (int x = 0; x < b.width(); ++x) {
        for (int y = 0; y < b.height(); ++y) {
            if (alpha(b.getPixel32(x, y)) > 0) return x;
        }
    }
    return -1;
}

}

TEST(TextField, MeasuresAPinnedFont) {
    auto f = field("Hello");
    // DejaVu Sans advances H 1540, e 1260, l 569, o 1253 per 2048 em: 50.69 px at 20 px.
    EXPECT_NEAR(f->textWidth(), 50.69, 1.0);
    // The extra 4 px are a gutter of 2 px on each side of the text.
    EXPECT_NEAR(f->width(), f->textWidth() + 4, 1e-9);
    EXPECT_NEAR(f->textHeight(), 23.3, 1.5);
    EXPECT_EQ(f->numLines(), 1);
    // The pair \r\n counts as one break; counting both characters would give four lines.
    EXPECT_EQ(field("a\nb\r\nc")->numLines(), 3);
}

TEST(TextField, WordWrapBreaksAtTheFieldWidth) {
    TextField f;
    f.setDefaultTextFormat(TextFormat("Verdana", 20, 0x000000));
    f.setWordWrap(true);
    f.setMultiline(true);
    // The gutters take 4 px of this, which leaves 100 px for each line.
    f.setWidth(104);
    f.setAutoSize(TextField::AutoSize::Left);
    f.setText("one two three four five");
    EXPECT_EQ(f.numLines(), 3);   // "one two" / "three" / "four five"
    EXPECT_LE(f.textWidth(), 100);
    // With word wrap on, auto-sizing leaves the width alone and fits only the height to the
    // wrapped lines.
    EXPECT_DOUBLE_EQ(f.width(), 104);
    EXPECT_NEAR(f.height(), f.textHeight() + 4, 1e-9);
    // Changing the wrap mode lays the existing text out again; the text need not be set a second
    // time.
    f.setWordWrap(false);
    EXPECT_EQ(f.numLines(), 1);
}

TEST(TextField, RasterisedInkMatchesTheMeasuredWidth) {
    auto f = field("Hello");
    BitmapData b = Rasterizer::rasterize(*f);
    ASSERT_EQ(b.width(), int(f->width()));
    // Overwritten by each later column that has ink, so it ends as the rightmost one, or stays -1
    // if there is none.
    int right = -1;
    for (int x = 0; x < b.width(); ++x) {
        for (int y = 0; y < b.height(); ++y) {
            if (alpha(b.getPixel32(x, y)) > 0) right = x;
        }
    }
    EXPECT_GE(leftmostInk(b), 2);   // the gutter
    // The ink must come close to the right edge, which shows that the measured width is not too
    // large, and must leave the last column free, which shows that nothing is cut off.
    EXPECT_GT(right, b.width() - 8);
    EXPECT_LT(right, b.width() - 1);
}

TEST(TextField, HtmlBoldRunIsWider) {
    EXPECT_GT(field("<b>Hello</b>", true)->textWidth(), field("Hello")->textWidth() + 2);
}

TEST(TextField, HtmlFontColourAndSizeApply) {
    auto f = field("<font color=\"#ff0000\" size=\"40\">HHH</font>", true);
    EXPECT_GT(f->textHeight(), 40);
    BitmapData b = Rasterizer::rasterize(*f);
    bool redInk = false;
    for (int y = 0; y < b.height() && !redInk; ++y) {
        for (int x = 0; x < b.width(); ++x) {
            uint32_t p = b.getPixel32(x, y);
            // Full alpha leaves out the antialiased edges, so only a solid part of a glyph can
            // pass.
            if (alpha(p) == 255 && red(p) > 240 && green(p) < 15) redInk = true;
        }
    }
    EXPECT_TRUE(redInk);
}

TEST(TextField, ParagraphAlignCentreMovesTheText) {
    auto inkAt = [](const std::string& html, bool wrap) {
        TextField f;
        f.setDefaultTextFormat(TextFormat("Verdana", 20, 0x000000));
        f.setWordWrap(wrap);
        // A fixed width without auto-sizing leaves spare room on the line, without which alignment
        // could not move the text.
        f.setWidth(200);
        f.setHeight(30);
        f.setHtmlText(html);
        return leftmostInk(Rasterizer::rasterize(f));
    };
    int left = inkAt("<p>Hi</p>", false);
    EXPECT_LT(left, 6);
    for (bool wrap : {false, true}) {
        int centre = inkAt("<p align=\"center\">Hi</p>", wrap);
        // The middle of the 200 px field less roughly half the width of the word; the tolerance
        // takes in the blank space at the side of the first letter.
        EXPECT_NEAR(centre, 100 - 12, 5) << "wrap " << wrap;
        EXPECT_GT(inkAt("<p align=\"right\">Hi</p>", wrap), 160) << "wrap " << wrap;
    }
}

TEST(TextField, UserTextIsNeverMarkup) {
    auto plain = field("<b>1 < 2</b> & more");
    EXPECT_EQ(plain->text(), "<b>1 < 2</b> & more");
    EXPECT_EQ(plain->textWidth(), field("<b>1 < 2</b> & more")->textWidth());
    // Reading literal text back as html escapes its signs, so that parsing it again yields the
    // same characters and no tags.
    EXPECT_NE(plain->htmlText().find("&lt;b&gt;1 &lt; 2&lt;/b&gt; &amp; more"), std::string::npos);

    struct Case { const char* html; const char* text; };
    // Entities may be named, decimal or hexadecimal: 65 is A and 0x42 is B. What cannot be read as
    // markup, such as an unknown entity, a lone & or an unfinished tag, stays as text, while
    // unknown tags vanish and their content remains. A nested paragraph breaks the line before and
    // after itself.
    for (Case c : {Case{"a < b", "a < b"}, Case{"x &lt;y&gt; &amp; &quot;q&quot; &apos;", "x <y> & \"q\" '"},
                   Case{"&#65;&#x42;&bogus; &", "AB&bogus; &"}, Case{"<span>kept</span><unknown/>", "kept"},
                   Case{"<p align=\"center\">A<p>B</p>C", "A\nB\nC"}, Case{"one<br>two", "one\ntwo"},
                   Case{"<font size=\"20\">unclosed", "unclosed"}, Case{"<b", "<b"},
                   Case{"<textformat leading=\"4\">t</textformat>", "t"}}) {
        EXPECT_EQ(field(c.html, true)->text(), c.text) << c.html;
    }
}

TEST(TextField, HtmlTextRoundTrips) {
    auto f = field("<p align=\"right\"><b>Bold</b> &amp; <font color=\"#00ff00\">green</font></p>", true);
    auto again = field(f->htmlText(), true);
    EXPECT_EQ(again->text(), "Bold & green");
    EXPECT_TRUE(again->getTextFormat(0).bold.value());
    // Positions count characters of the plain text, where &amp; is a single one: "Bold & " takes 0
    // to 6, so 8 is the second letter of "green".
    EXPECT_EQ(again->getTextFormat(8).color.value(), 0x00FF00u);
    EXPECT_EQ(again->getTextFormat(0).align.value(), TextFormat::Align::Right);
}

TEST(TextField, SetTextFormatChangesARange) {
    auto f = field("aaaa");
    double before = f->textWidth();
    TextFormat bold;
    bold.bold = true;
    // The end is exclusive: characters 2 and 3 turn bold, and character 1 keeps its old format.
    f->setTextFormat(bold, 2, 4);
    EXPECT_FALSE(f->getTextFormat(1).bold.value());
    EXPECT_TRUE(f->getTextFormat(2).bold.value());
    EXPECT_EQ(f->getTextFormat(2).size.value(), 20);   // unset fields keep their value
    EXPECT_GT(f->textWidth(), before);
}

TEST(TextField, AutoSizeKeepsItsAnchor) {
    // The anchor is the fraction of the width that must stay in place: 0 for the left edge, 0.5
    // for the middle, 1 for the right edge.
    struct Case { TextField::AutoSize mode; double anchor; };
    for (Case c : {Case{TextField::AutoSize::Left, 0}, Case{TextField::AutoSize::Center, 0.5},
                   Case{TextField::AutoSize::Right, 1}}) {
        TextField f;
        f.setX(100);
        f.setDefaultTextFormat(TextFormat("Verdana", 20, 0));
        f.setAutoSize(c.mode);
        f.setText("Anchored text");
        // Taken after the first text has sized the field, so only the change to the shorter text
        // is measured.
        double before = f.x() + f.width() * c.anchor;
        f.setText("Hi");
        EXPECT_NEAR(f.x() + f.width() * c.anchor, before, 1e-9);
        // Without this check, a field that never resized would pass as well.
        EXPECT_LT(f.width(), 40);
    }
}

TEST(TextField, LeadingAndMarginsAddSpace) {
    auto plain = field("a\nb");
    auto spaced = field("a\nb");
    TextFormat more;
    more.leading = 10;
    more.leftMargin = 7;
    spaced->setTextFormat(more);
    // Two lines gain the leading of 10 once, not twice, while the left margin counts towards the
    // text width.
    EXPECT_NEAR(spaced->textHeight(), plain->textHeight() + 10, 1.0);
    EXPECT_NEAR(spaced->textWidth(), plain->textWidth() + 7, 1e-6);
}

TEST(TextField, BackgroundAndBorderFillTheField) {
    TextField f;
    f.setWidth(20);
    f.setHeight(10);
    f.setBackground(true);
    f.setBackgroundColor(0x336699);
    f.setBorder(true);
    f.setBorderColor(0xFF0000);
    BitmapData b = Rasterizer::rasterize(f);
    EXPECT_EQ(b.getPixel32(10, 5), 0xFF336699u);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
    // The border lies inside the field: its far corner is the last pixel of the 20 by 10 box.
    EXPECT_EQ(b.getPixel32(19, 9), 0xFFFF0000u);
}

TEST(TextField, GlowReachesBeyondTheGlyphs) {
    TextFormat centred("Verdana", 20, 0x000000);
    // Centring leaves empty columns to the left of the glyph, where the glow can show.
    centred.align = TextFormat::Align::Center;
    auto f = std::make_unique<TextField>();
    f->setDefaultTextFormat(centred);
    f->setWidth(40);
    f->setHeight(30);
    f->setText("I");
    BitmapData plain = Rasterizer::rasterize(*f);
    int ink = leftmostInk(plain);
    // The probe sits two columns left of the ink, so the glyph must start far enough in for that
    // column to exist and be blank.
    ASSERT_GT(ink, 4);
    int probe = ink - 2, row = plain.height() / 2;
    EXPECT_EQ(alpha(plain.getPixel32(probe, row)), 0);

    f->setFilters({GlowFilter(0xFF0000, 1, 8, 8, 2)});
    BitmapData glowing = Rasterizer::rasterize(*f);
    uint32_t halo = glowing.getPixel32(probe, row);
    EXPECT_GT(alpha(halo), 40);
    EXPECT_GT(red(halo), 200);
    EXPECT_LT(green(halo), 30);
    // The first inked column may be a blended edge, so the one after it is read. The mask drops
    // alpha and leaves the colour alone.
    EXPECT_EQ(glowing.getPixel32(ink + 1, row) & 0xFFFFFF, 0u);   // the glyph itself stays black
}

TEST(TextField, TypingRespectsTheLimitAndTheLineMode) {
    TextField f;
    // A new field is not editable, so typed text is dropped until that is switched on.
    f.typeText("ignored");
    EXPECT_EQ(f.text(), "");
    f.setEditable(true);
    f.setMaxChars(4);
    // The field is in single-line mode, so the line break is dropped and uses up none of the
    // limit. The limit counts characters, not bytes: the first two take three bytes each in UTF-8,
    // yet two letters still fit.
    f.typeText("名前\nabc");
    EXPECT_EQ(f.text(), "名前ab");
    f.deleteBackward();
    f.deleteBackward();
    // Each call removes one whole character, so the third takes away a multi-byte one without
    // leaving part of it behind.
    f.deleteBackward();
    EXPECT_EQ(f.text(), "名");
}

TEST(DisplayObject, PointsConvertThroughTheParentChain) {
    Sprite root;
    auto panel = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>();
    root.addChild(panel);
    panel->addChild(field);
    panel->setX(10);
    panel->setScaleX(2);
    field->setX(5);
    field->setY(3);
    double x = 1, y = 1;
    // Both values are converted in place. The field's offset is added before the panel's scale
    // applies: 1 + 5 = 6, doubled to 12, plus 10 gives 22.
    field->localToGlobal(x, y);
    EXPECT_DOUBLE_EQ(x, 10 + 2 * (5 + 1));
    EXPECT_DOUBLE_EQ(y, 4);
    // The inverse undoes the steps in the opposite order and must return to the starting point.
    field->globalToLocal(x, y);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
}
