/*
 * Calls the look and feel's own paint methods on transparent off-screen images and checks single
 * pixels, whole pictures or measured text against expected values. Components are built mostly as
 * arguments for those methods, and a real window is opened only where keyboard focus matters. The
 * later tests leave the paint methods and check which typeface a font resolves to, by comparing
 * widths and drawn glyphs. These change the default sans-serif name, which is paired with clearing
 * the typeface cache, and they put the default back before they end.
 */
#include "gui/toolkit/TUComboBox.h"
#include "gui/toolkit/TUKnob.h"
#include "platform/FontAliases.h"
#include "platform/MixedTypeface.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

using toolkittest::ToolkitTest;

namespace
{
// The state flags go straight to the paint method, so neither a pointer nor a window is needed to
// get a hovered or pressed picture.
class LookAndFeelTest : public ToolkitTest
{
protected:
    // The colour argument is a default, fully transparent one, so the greys that the test finds
    // cannot have been passed in from here.
    juce::Image button(bool over, bool down)
    {
        juce::TextButton b;
        b.setSize(40, 20);
        return render(40, 20, [&](juce::Graphics& g) { look->drawButtonBackground(g, b, {}, over, down); });
    }
};
} // namespace

TEST_F(LookAndFeelTest, APressedButtonLosesItsHighlightRowAndDarkensAHoveredOneLooksNormal)
{
    const auto normal = button(false, false);
    // The four points stand for different parts of the picture: the highlight row, the face, the
    // corner and the left side.
    EXPECT_EQ(argb(normal, 2, 1), 0xFF606060u);
    EXPECT_EQ(argb(normal, 10, 10), 0xFF3C3C3Cu);
    EXPECT_EQ(argb(normal, 0, 0), 0xFF292929u);
    EXPECT_EQ(argb(normal, 1, 5), 0xFF2D2D2Du);
    // Hover is compared over the whole picture, since a change at a point that is not sampled
    // would otherwise go unnoticed.
    EXPECT_TRUE(samePixels(normal, button(true, false)));

    const auto pressed = button(false, true);
    EXPECT_NE(argb(pressed, 2, 1), argb(normal, 2, 1));
    EXPECT_EQ(argb(pressed, 2, 1), argb(pressed, 10, 1)) << "no highlight row";
    const auto face = pressed.getPixelAt(10, 10);
    // 0x3C is 60, and 60 * 0.7 = 42; the tolerance of 1.5 accepts 41 to 43, which leaves room for
    // rounding in the blend.
    EXPECT_NEAR(face.getRed(), 0x3C * 0.7, 1.5);
}

TEST_F(LookAndFeelTest, AProgressBarShowsItsOwnPercentageWhateverTextIsGiven)
{
    // The bar keeps a reference to this variable, so it has to be declared before the bar and
    // outlive it.
    double progress = 0.5;
    juce::ProgressBar bar(progress);
    const auto draw = [&](const juce::String& text) {
        return render(200, 20, [&](juce::Graphics& g) { look->drawProgressBar(g, bar, 200, 20, 0.5, text); });
    };
    const auto image = draw("hello");
    // (200 - 6) / 2 = 97 pixels of bar from x = 3, on the row above the text.
    EXPECT_EQ(argb(image, 3, 3), Tumbra::SelectedColour.getARGB());
    // The fill covers x = 3 to 99, because 3 + 97 = 100 is already the first pixel past it; x = 2
    // lies in the margin.
    EXPECT_EQ(argb(image, 99, 3), Tumbra::SelectedColour.getARGB());
    EXPECT_EQ(argb(image, 100, 3), 0xFF000000u);
    EXPECT_EQ(argb(image, 2, 3), 0xFF000000u);
    // An empty text must give the same picture as "hello", which shows that the argument has no
    // influence at all.
    EXPECT_TRUE(samePixels(image, draw({})));

    // The text is "50%": as wide as that text alone, drawn in white.
    int minX = 200, maxX = -1;
    // The percentage is found by colour: bright and almost without saturation means white, so a
    // bright but coloured pixel of the bar is not counted.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.9f && image.getPixelAt(x, y).getSaturation() < 0.1f)
            {
                minX = juce::jmin(minX, x);
                maxX = juce::jmax(maxX, x);
            }
    // With no white pixel the start values 200 and -1 remain, and this stops the test before a
    // meaningless width is compared.
    ASSERT_GE(maxX, minX);
    const juce::Font font(platform::fontFamilyAlias("Helvetica"), 14.0f, juce::Font::bold);
    // Both ends are inclusive, hence the + 1: ink from 85 to 114 is 30 pixels wide. The string
    // width counts advances rather than ink, so the two agree only to within a few pixels.
    EXPECT_NEAR(maxX - minX + 1, font.getStringWidthFloat("50%"), 3.0);
}

TEST_F(LookAndFeelTest, TheAlertIconFollowsTheType)
{
    // Both icons come through the resource singleton that the fixture creates over the bundle, so
    // they are available only while the fixture lives.
    const auto info = CGRVResource::sm_pInstance->LoadImage("DialogIconInfo", "png");
    const auto warning = CGRVResource::sm_pInstance->LoadImage("DialogIconWarning", "png");
    ASSERT_TRUE(info.isValid() && warning.isValid());
    // A pixel where the two icons differ.
    juce::Point<int> probe { -1, -1 };
    // Only a pixel that is opaque in both icons will do, since it reaches the picture without
    // being mixed with the background. The test on probe.x in both loops ends the search at the
    // first hit. Where the warning icon is smaller, reading outside it gives a transparent colour
    // and the point is passed over.
    for (int y = 0; y < info.getHeight() && probe.x < 0; ++y)
        for (int x = 0; x < info.getWidth() && probe.x < 0; ++x)
            if (info.getPixelAt(x, y) != warning.getPixelAt(x, y) && info.getPixelAt(x, y).getAlpha() == 255
                && warning.getPixelAt(x, y).getAlpha() == 255)
                probe = { x, y };
    // Without such a pixel the two icons could not be told apart below, and every case would prove
    // nothing.
    ASSERT_GE(probe.x, 0);

    struct Case
    {
        juce::MessageBoxIconType type;
        // Null stands for no icon; the background colour is then expected at the probe.
        const juce::Image* icon;
    };
    // A question shares the information icon, so four types lead to three different expectations.
    for (const auto& c : { Case { juce::MessageBoxIconType::WarningIcon, &warning },
                           Case { juce::MessageBoxIconType::QuestionIcon, &info },
                           Case { juce::MessageBoxIconType::InfoIcon, &info },
                           Case { juce::MessageBoxIconType::NoIcon, nullptr } })
    {
        juce::AlertWindow alert("Title", "Message", c.type);
        alert.setSize(300, 150);
        juce::AttributedString text;
        text.append("Message", juce::Font(14.0f), juce::Colours::white);
        juce::TextLayout layout;
        // The look is given a finished layout, here broken at 200 px, and the area in which to
        // place it.
        layout.createLayout(text, 200.0f);
        const auto image = render(300, 150, [&](juce::Graphics& g) {
            look->drawAlertBox(g, alert, { 20, 40, 260, 60 }, layout);
        });
        // The icon is expected with its top left corner at (10, 10): a probe found at (5, 7) in
        // the icon is read at (15, 17) in the box.
        const auto expected = c.icon != nullptr ? c.icon->getPixelAt(probe.x, probe.y) : Tumbra::BackgroundColour;
        EXPECT_EQ(image.getPixelAt(probe.x + 10, probe.y + 10), expected) << (int) c.type;
        // These two points lie on the frame, which has to be the same for each type.
        EXPECT_EQ(argb(image, 0, 0), 0xFF1E1E1Eu);
        EXPECT_EQ(argb(image, 2, 2), 0xFF464646u);
    }
}

TEST_F(LookAndFeelTest, AMessageTallerThanTheIconStartsAtTheTopOfItsArea)
{
    // Centred on the icon, a text of many lines (a title, a file name, an
    // explanation, a path) would begin above the box and lose its title.
    juce::AlertWindow alert("Title", "Message", juce::MessageBoxIconType::WarningIcon);
    alert.setSize(300, 300);
    juce::AttributedString text;
    // Nine lines, counting the empty ones, so that the block becomes clearly higher than a single
    // message line.
    text.append("Title\n\nfile\n\nline\nline\nline\n\npath", juce::Font(14.0f), juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayout(text, 200.0f);
    // The area is exactly as tall as the layout, so there is no spare height that could hide a
    // wrong start.
    const juce::Rectangle<int> area { 20, 40, 260, juce::roundToInt(layout.getHeight()) };
    // A smaller font could shrink the block until centring it did no harm; the test would then
    // pass without having tried the case.
    ASSERT_GT(area.getHeight(), 100);
    const auto image = render(300, 300, [&](juce::Graphics& g) { look->drawAlertBox(g, alert, area, layout); });
    int top = -1;
    // The scan begins inside the frame and at x = 70, so that neither the frame nor the icon at
    // the left is taken for text.
    for (int y = 3; y < 300 && top < 0; ++y)
        for (int x = 70; x < 297 && top < 0; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.6f)
                top = y;
    // The first bright row has to lie in 40 to 59. If no text was drawn, top is still -1 and this
    // check fails.
    EXPECT_GE(top, area.getY());
    EXPECT_LT(top, area.getY() + 20);
}

TEST_F(LookAndFeelTest, TheLevelMeterLightsSevenBlocksByLevel)
{
    // 76 wide: blocks of 10 px from x = 3; centres at 8, 18, ... 68.
    const auto colours = [&](float level) {
        // The width is chosen so that the blocks come out whole: 76 less 3 px at either side
        // leaves 70, or 10 for each of the seven.
        const auto image = render(76, 20, [&](juce::Graphics& g) { look->drawLevelMeter(g, 76, 20, level); });
        juce::Array<juce::Colour> blocks;
        for (int i = 0; i < 7; ++i)
            blocks.add(image.getPixelAt(8 + 10 * i, 10));
        return blocks;
    };
    const auto blue = juce::Colours::lightblue;
    const auto grey = juce::Colours::grey;
    const auto full = colours(1.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(full[i], blue) << i;
    // The last block is checked as a range, strong in red with hardly any green, while the other
    // six must match their colour exactly.
    EXPECT_GT(full[6].getRed(), 200);
    EXPECT_LT(full[6].getGreen(), 10);

    // 0.1 of seven blocks is only 0.7 of one, and still the first block is fully lit.
    const auto low = colours(0.1f);
    EXPECT_EQ(low[0], blue);
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(low[i], grey) << i;
}

TEST_F(LookAndFeelTest, ARotarySliderNeedsMoreThanTenPixelsOfRadius)
{
    juce::Slider slider;
    // Angles run clockwise from the top. 1.2 pi is 216 degrees and 2.8 pi is 504, a sweep of 288
    // degrees whose middle, 2 pi, points straight up.
    const float start = 1.2f * juce::MathConstants<float>::pi;
    const float end = 2.8f * juce::MathConstants<float>::pi;
    // 24 px halves to 12 and must stay blank, 26 px halves to 13 and must draw, so the limit is
    // pinned between two neighbouring even sizes.
    for (int size : { 24, 26 })
    {
        slider.setSize(size, size);
        const auto image = render(size, size, [&](juce::Graphics& g) {
            look->drawRotarySlider(g, 0, 0, size, size, 0.5f, start, end, slider);
        });
        EXPECT_EQ(isBlank(image), size == 24) << size;
    }
}

TEST_F(LookAndFeelTest, ScrollBarThumbIndentGrowsAtSixteenPixelsAndAnEmptyThumbIsNotDrawn)
{
    juce::ScrollBar bar(true);
    // The colour is asked of the look, so a change of the thumb's colour does not break a test
    // that is about its shape.
    const auto thumb = look->findColour(juce::ScrollBar::thumbColourId).getARGB();
    for (int width : { 15, 16 })
    {
        // For a width of 15 the thumb covers x = 3 to 11, for 16 it covers x = 4 to 11; the pixels
        // just outside must be untouched.
        const int indent = width == 15 ? 3 : 4;
        const auto image = render(width, 100, [&](juce::Graphics& g) {
            look->drawScrollbar(g, bar, 0, 0, width, 100, true, 20, 40, false, false);
        });
        // Row 40 is the middle of the range 20 to 60, well away from the ends of the thumb.
        EXPECT_EQ(argb(image, indent, 40), thumb) << width;
        EXPECT_EQ(image.getPixelAt(indent - 1, 40).getAlpha(), 0) << width;
        EXPECT_EQ(argb(image, width - indent - 1, 40), thumb) << width;
        EXPECT_EQ(image.getPixelAt(width - indent, 40).getAlpha(), 0) << width;
        // The thumb reaches 4 px beyond its range on both ends, less the indent.
        EXPECT_EQ(argb(image, indent, 20 + indent - 4), thumb) << width;
        // The top row is 20 + 3 - 4 = 19 at a width of 15 and 20 + 4 - 4 = 20 at a width of 16;
        // the row above it must be empty.
        EXPECT_EQ(image.getPixelAt(indent, 20 + indent - 5).getAlpha(), 0) << width;
    }
    // A thumb of size 0 must leave the picture blank, although the reach beyond its range could
    // still give it a few pixels.
    EXPECT_TRUE(isBlank(render(16, 100, [&](juce::Graphics& g) {
        look->drawScrollbar(g, bar, 0, 0, 16, 100, true, 20, 0, false, false);
    })));
}

TEST_F(LookAndFeelTest, TextEditorOutlines)
{
    juce::TextEditor editor;
    editor.setBounds(10, 10, 100, 24);
    // Focus needs a real window. It holds the focus itself at first, so the first picture below
    // shows the unfocused editor. Declared after the editor, it is also destroyed before it.
    toolkittest::OnDesktop desktop(editor);
    const auto outline = [&] {
        return render(100, 24, [&](juce::Graphics& g) { look->drawTextEditorOutline(g, 100, 24, editor); });
    };
    // Points on all four sides must match, and the middle must stay transparent because the
    // outline is painted over the editor's contents.
    const auto isBevel = [&](const juce::Image& image) {
        return argb(image, 0, 0) == 0xFF626262u && argb(image, 1, 1) == 0xFFC4C4C4u
               && argb(image, 50, 2) == 0xFFF6F6F6u && argb(image, 0, 10) == 0xFFB4B4B4u
               && argb(image, 98, 10) == 0xFFF5F5F5u && image.getPixelAt(50, 10).getAlpha() == 0
               && argb(image, 0, 22) == 0xFFB3B3B3u && argb(image, 50, 23) == 0xFFD9D9D9u;
    };

    EXPECT_TRUE(isBevel(outline())) << "unfocused";

    editor.grabKeyboardFocus();
    // Focus arrives through the message loop, so the loop runs until the editor has it; the
    // picture would otherwise depend on timing.
    ASSERT_TRUE(tumbra::test::pumpUntil([&] { return editor.hasKeyboardFocus(true); }));
    const auto ring = outline();
    EXPECT_FALSE(isBevel(ring));
    EXPECT_GT(ring.getPixelAt(1, 12).getRed(), 200) << "the orange focus ring";
    EXPECT_GT(ring.getPixelAt(1, 12).getGreen(), 120);

    // The editor still has the focus here, so the return of the bevel is due to the read-only flag
    // alone.
    editor.setReadOnly(true);
    EXPECT_TRUE(isBevel(outline())) << "focused but read-only";

    editor.setEnabled(false);
    EXPECT_TRUE(isBlank(outline())) << "disabled";
}

TEST_F(LookAndFeelTest, AHeaderColumnBelowTwentyPixelsKeepsItsFullWidthForTheText)
{
    // A sorted column's arrow sits against the text edge: one pixel further
    // left from 20 px on.
    juce::TableHeaderComponent header;
    const auto arrowRight = [&](int width) {
        // The column name is empty, so the arrow is the only thing in row 12 that can be found as
        // its rightmost pixel.
        const auto image = render(width, 20, [&](juce::Graphics& g) {
            look->drawTableHeaderColumn(g, header, {}, 1, width, 20, false, false,
                                        juce::TableHeaderComponent::sortedForwards);
        });
        int right = -1;
        for (int x = 0; x < width; ++x)
            if (image.getPixelAt(x, 12).getAlpha() > 0x80)
                right = x;
        return right;
    };
    // From 18 to 19 the arrow moves with the width; from 19 to 20 the additional pixel goes into
    // the margin, and then it moves again. Were no arrow drawn, both results would be -1 and the
    // difference of 1 would fail.
    EXPECT_EQ(arrowRight(19) - arrowRight(18), 1);
    EXPECT_EQ(arrowRight(20), arrowRight(19));
    EXPECT_EQ(arrowRight(21) - arrowRight(20), 1);
}

TEST_F(LookAndFeelTest, ComboBoxFontIsTheBoxOwnOrAtMostEighteen)
{
    juce::ComboBox plain;
    plain.setSize(100, 30);
    // At a height of 30 the cap of 18 applies, while at 20 the height of the box holds the font to
    // 17.
    EXPECT_FLOAT_EQ(look->getComboBoxFont(plain).getHeight(), 18.0f);
    plain.setSize(100, 20);
    EXPECT_FLOAT_EQ(look->getComboBoxFont(plain).getHeight(), 17.0f);

    CTUComboBox own("box");
    own.setSize(100, 30);
    // A box of this class is not subject to the cap: even a font that was never assigned is
    // returned at its own height.
    EXPECT_FLOAT_EQ(look->getComboBoxFont(own).getHeight(), juce::Font().getHeight()) << "never assigned";
    own.m_font = juce::Font(11.0f, juce::Font::bold);
    EXPECT_EQ(look->getComboBoxFont(own), own.m_font);

    own.setEnabled(false);
    EXPECT_FALSE(own.IsTooltipVisible());
    own.setEnabled(true);
    EXPECT_TRUE(own.IsTooltipVisible());
}

TEST_F(LookAndFeelTest, SliderEdgeCases)
{
    juce::Slider narrow;
    // A width of 10 limits the radius to its half, 5. At 30 the half would be 15, and the radius
    // stays at 7.
    narrow.setSize(10, 40);
    EXPECT_EQ(look->getSliderThumbRadius(narrow), 5);
    narrow.setSize(30, 40);
    EXPECT_EQ(look->getSliderThumbRadius(narrow), 7);

    // A bar at its own left edge has zero width: only the background.
    juce::Slider bar(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setSize(100, 20);
    const auto empty = render(100, 20, [&](juce::Graphics& g) {
        // The slider position equals the left edge, 0, so the filled part has no width.
        look->drawLinearSlider(g, 0, 0, 100, 20, 0.0f, 0.0f, 0.0f, juce::Slider::LinearBar, bar);
    });
    EXPECT_EQ(argb(empty, 1, 10), 0xFF505050u);

    // A centre-origin knob in the middle: the centre mark, no value segment.
    CTUKnob knob("k", {}, 0);
    knob.setSize(60, 60);
    knob.setCentreOrigin(true);
    const float start = 1.2f * juce::MathConstants<float>::pi;
    const float end = 2.8f * juce::MathConstants<float>::pi;
    const auto middle = render(60, 60, [&](juce::Graphics& g) {
        look->drawRotarySlider(g, 0, 0, 60, 60, 0.5f, start, end, knob);
    });
    EXPECT_EQ(argb(middle, 30, 4), 0xFFFFFFFFu) << "the centre mark";
    // The search begins at y = 8, below the centre mark, so that the mark itself is not mistaken
    // for a value segment.
    for (int x = 0; x < 60; ++x)
        for (int y = 8; y < 60; ++y)
            ASSERT_NE(argb(middle, x, y), 0xFFFFFFFFu) << x << "," << y;
    const auto turned = render(60, 60, [&](juce::Graphics& g) {
        look->drawRotarySlider(g, 0, 0, 60, 60, 0.75f, start, end, knob);
    });
    // 0.75 stands at 1.2 pi + 0.75 * 1.6 pi = 2.4 pi, 72 degrees past the top. The point lies 15
    // right of and 18 above the centre, at about 40 degrees, and so inside the segment.
    EXPECT_EQ(argb(turned, 45, 12), 0xFFFFFFFFu) << "the segment from the middle to the right";
}

// In Japanese the default face draws Japanese in the Japanese face and the
// Latin names among it in the Latin face, on one baseline.
TEST_F(LookAndFeelTest, JapaneseTextKeepsItsLatinRunsInTheLatinFace)
{
    look->setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
    // Faces found under the former default name stay in the cache, so it has to be emptied after
    // the name is changed.
    juce::Typeface::clearTypefaceCache();
    const juce::Font mixed(14.0f);
    const juce::Font latin(platform::fontFamilyAlias("Helvetica"), 14.0f, juce::Font::plain);
    const juce::Font japanese(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"), 14.0f, juce::Font::plain);
    // If the default font had an ordinary face, the comparisons below would not be testing the
    // mixture.
    ASSERT_NE(dynamic_cast<platform::MixedTypeface*>(mixed.getTypefacePtr().get()), nullptr);

    // The Latin run has the Latin face's proportions (a fixed-width face
    // gives 1), the Japanese run the Japanese face's own width.
    const auto ratio = [](const juce::Font& f) { return f.getStringWidthFloat("iiii") / f.getStringWidthFloat("MMMM"); };
    // A ratio of two widths cancels any common scale, so it compares the proportions of the face
    // and not its size.
    EXPECT_NEAR(ratio(mixed), ratio(latin), 1e-3f);
    const juce::String song = juce::String(juce::CharPointer_UTF8("\xe6\x9b\xb2")); // "tune"
    EXPECT_NEAR(mixed.getStringWidthFloat(song), japanese.getStringWidthFloat(song), 1e-3f);
    // The widths must simply add up where the faces change, with nothing gained or lost at the
    // join.
    EXPECT_NEAR(mixed.getStringWidthFloat("Blue " + song),
                mixed.getStringWidthFloat("Blue ") + mixed.getStringWidthFloat(song), 1e-3f);
    EXPECT_FLOAT_EQ(mixed.getAscent(), japanese.getAscent());

    // Both runs are drawn: the Japanese glyph and a Latin letter that stands
    // on the same baseline as the Japanese face's own "A".
    const auto ink = [](const juce::Font& f, const juce::String& text) {
        juce::Image image(juce::Image::ARGB, 80, 30, true, juce::SoftwareImageType());
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(f);
        g.drawSingleLineText(text, 2, 22);
        juce::Rectangle<int> box;
        // The first inked pixel starts the box, because a union with the empty rectangle at the
        // origin would stretch it to the corner.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 128)
                    box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : box.getUnion({ x, y, 1, 1 });
        return box;
    };
    EXPECT_FALSE(ink(mixed, song).isEmpty());
    const auto a = ink(mixed, "A");
    ASSERT_FALSE(a.isEmpty());
    // Both are drawn on the baseline y = 22; one pixel of difference is allowed for the different
    // edges of the two faces.
    EXPECT_NEAR(a.getBottom(), ink(japanese, "A").getBottom(), 1);
    look->setDefaultSansSerifTypefaceName({});
    juce::Typeface::clearTypefaceCache();
}

// Names from tags, files and the online service come in any script: in
// either language each draws its own glyphs, neither the face's box for a
// character it lacks nor the same picture as another name of its length.
TEST_F(LookAndFeelTest, NamesInAnyScriptDrawTheirOwnGlyphsInEitherLanguage)
{
    const auto utf8 = [](const char* text) { return juce::String(juce::CharPointer_UTF8(text)); };
    const auto& names = tumbra::test::scriptNames();
    const auto picture = [this](const juce::Font& font, const juce::String& text) {
        return render(90, 24, [&](juce::Graphics& g) {
            g.setColour(juce::Colours::white);
            g.setFont(font);
            g.drawSingleLineText(text, 2, 18);
        });
    };
    // Gives a text of the wanted length made of characters no face maps, so its picture shows what
    // a name of boxes would look like.
    const auto boxes = tumbra::test::unmappedCharacters;

    for (const bool japanese : { false, true })
    {
        look->setDefaultSansSerifTypefaceName(japanese ? platform::fontFamilyAlias("Hiragino Kaku Gothic ProN")
                                                       : juce::String());
        juce::Typeface::clearTypefaceCache();
        // Default and named families, plain and bold, are all tried, since each may reach its
        // glyphs through a different face.
        const juce::Font fonts[] = { juce::Font(14.0f), juce::Font(14.0f, juce::Font::bold),
                                     juce::Font(platform::fontFamilyAlias("Helvetica"), 12.0f, juce::Font::plain),
                                     juce::Font(platform::fontFamilyAlias("Monaco"), 12.0f, juce::Font::bold) };
        for (const auto& font : fonts)
            for (const auto& n : names)
            {
                // Names the script, the face and the language in a failure, which the loops would
                // otherwise leave unknown.
                SCOPED_TRACE(juce::String(n.script) + " in " + font.getTypefaceName() + " " + font.getTypefaceStyle()
                             + (japanese ? ", Japanese" : ", English"));
                const auto name = picture(font, n.name);
                EXPECT_FALSE(isBlank(name));
                EXPECT_FALSE(samePixels(name, picture(font, boxes(n.name.length()))));
                EXPECT_FALSE(samePixels(name, picture(font, n.other)));
            }
        // A selector of a form no face has (a kanji's variant, common in
        // Japanese names) adds nothing, no box; nor does an emoji's.
        for (const auto* selected : { "\xe8\x91\x9b\xf3\xa0\x84\x80", "\xe2\x9d\xa4\xef\xb8\x8f" })
        {
            // A string counts characters and not bytes, so dropping one removes the whole
            // selector, four bytes in the first text and three in the second.
            const auto text = utf8(selected);
            EXPECT_TRUE(samePixels(picture(juce::Font(14.0f), text.dropLastCharacters(1)),
                                   picture(juce::Font(14.0f), text)))
                << text;
        }
    }

    // The framework's own widgets draw through the same faces.
    look->setDefaultSansSerifTypefaceName({});
    juce::Typeface::clearTypefaceCache();
    // The snapshot runs the label's own painting, so the font is chosen by the widget and not by
    // this test.
    const auto label = [](const juce::String& text) {
        juce::Label l({}, text);
        l.setSize(90, 24);
        l.setColour(juce::Label::textColourId, juce::Colours::white);
        return l.createComponentSnapshot(l.getLocalBounds());
    };
    EXPECT_FALSE(samePixels(label(names[0].name), label(boxes(names[0].name.length()))));
    EXPECT_FALSE(samePixels(label(names[0].name), label(names[0].other)));

    // Text the face has itself looks exactly as the face alone draws it.
    for (const float height : { 11.0f, 12.5f, 14.0f, 15.0f })
    {
        const juce::Font mixed(platform::fontFamilyAlias("Helvetica"), height, juce::Font::plain);
        // A font built from a face starts at a default height, so the height has to be set again
        // for the sizes to match.
        const auto alone = juce::Font(juce::Font::getDefaultTypefaceForFont(mixed)).withHeight(height);
        const auto drawn = picture(mixed, "Midnight Drive 2:10");
        // The drawn glyphs are kept by font, which the two fonts share.
        juce::Typeface::clearTypefaceCache();
        EXPECT_TRUE(samePixels(drawn, picture(alone, "Midnight Drive 2:10"))) << height;
    }
}

// The Japanese menus ask for bold, which the installed Japanese face does not
// have: the Latin words among the Japanese ("Sulo", "iTunes", "CD") are drawn
// in the weight the Japanese face is drawn in, not in the Latin bold.
TEST_F(LookAndFeelTest, LatinWordsInBoldJapaneseTextTakeTheJapaneseFacesWeight)
{
    look->setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
    juce::Typeface::clearTypefaceCache();
    const juce::Font bold(12.0f, juce::Font::bold);
    const juce::Font plain(12.0f, juce::Font::plain);
    // With a real bold face installed the two pictures would rightly differ, so the test stops
    // here instead of reporting a wrong weight.
    ASSERT_FALSE(juce::Font::findAllTypefaceStyles(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN")).contains("Bold"))
        << "the Japanese face has a bold of its own here";
    const auto picture = [this](const juce::Font& f) {
        return render(160, 20, [&](juce::Graphics& g) {
            g.setColour(juce::Colours::white);
            g.setFont(f);
            g.drawSingleLineText(juce::String(juce::CharPointer_UTF8("Sulo iTunes CD \xe6\x9b\xb2")), 2, 15);
        });
    };
    const auto a = picture(bold);
    const auto b = picture(plain);
    // Counting the differing pixels, instead of only asking whether there are some, makes a
    // failure show how large the difference is.
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    // The typeface cache is shared by the whole process, so the name is reset and the cache
    // emptied for the tests that follow.
    look->setDefaultSansSerifTypefaceName({});
    juce::Typeface::clearTypefaceCache();
}

// Start-up has the installed fonts read on a thread of their own; a text
// measured meanwhile waits for the list instead of building a second one
// beside it, and gets the installed face.
TEST_F(LookAndFeelTest, TextMeasuredWhileTheInstalledFontsAreReadUsesTheInstalledFace)
{
    FontManager::startReadingInstalledFonts();
    const juce::Font font(platform::fontFamilyAlias("Helvetica"), 12.0f, juce::Font::plain);
    EXPECT_GT(font.getStringWidthFloat("Tumbra"), 0.0f);
    // Asked directly after the measure, so that no other call in between can have waited for the
    // list.
    EXPECT_TRUE(FontManager::installedFontsRead()) << "the measure did not wait for the reading";
    // The face's real name is checked, as a substitute face would also have given a width above
    // zero.
    EXPECT_EQ(font.getTypefacePtr()->getName(), "Liberation Sans");
}
