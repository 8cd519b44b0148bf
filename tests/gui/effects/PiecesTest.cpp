// The module picture button, the model label, the stacked amplifier and
// cabinet picture, the selection box and the slot-to-catalog mapping.
#include "gui/effects/IndexConverter.h"
#include "gui/effects/TUFXModule.h"
#include "gui/effects/TUGroup.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Checks the chain view's drawing parts by their sizes and by single pixels, mostly on
// flat-coloured pictures so that the expected colour at a point is known. The module tests set a
// picture, change the connected, bypassed or draggable state and then compare what is drawn at the
// centre or at chosen offsets. The remaining tests compare the layout of the stacked picture, the
// label arrow and the selection box with worked-out numbers, and the last one checks the slot
// mapping.
juce::Image solid(int w, int h, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// Paints the button in one look onto a transparent image.
class PaintedModule : public CTUFXModule
{
public:
    PaintedModule() : CTUFXModule(false) {}
    // Calls paintButton with the look passed in, so no mouse is needed. The image takes the
    // button's size at the time of the call, which changes with Disconnect, and starts transparent
    // so that its alpha comes from the button alone.
    juce::Image render(bool over, bool down)
    {
        juce::Image image(juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g(image);
        paintButton(g, over, down);
        return image;
    }
};

class PiecesTest : public testing::Test
{
protected:
    // Built before a test's own components and destroyed after them, so JUCE is running for as
    // long as they exist.
    juce::ScopedJuceInitialiser_GUI juceGui;
};
} // namespace

TEST_F(PiecesTest, ButtonSizeFollowsPictureAndConnectionAndANullPictureChangesNothing)
{
    CTUFXModule module(true);
    module.SetImage(solid(60, 100, juce::Colours::red), "Red", true);
    // The button adds 40 to each dimension: 60 x 100 becomes 100 x 140.
    EXPECT_EQ(module.getBounds(), juce::Rectangle<int>(0, 0, 100, 140));
    module.Disconnect();
    // The same 40 is added to the width drawn for the tilted picture: 96 + 40 = 136.
    EXPECT_EQ(module.getWidth(), 136);
    EXPECT_EQ(module.getHeight(), 160);
    EXPECT_EQ(module.GetDrawnWidth(), 96);
    module.Connect();
    EXPECT_EQ(module.getWidth(), 100);
    EXPECT_EQ(module.getHeight(), 140);

    // A null picture is refused as a whole, so the name must not change without the picture.
    module.SetImage(juce::Image(), "Other", true);
    EXPECT_EQ(module.GetImageName(), "Red");
    EXPECT_EQ(module.GetImage().getWidth(), 60);
    EXPECT_EQ(module.getWidth(), 100);
}

TEST_F(PiecesTest, OverlaysReplaceOnlyPixelsAboveAlphaSixTenths)
{
    juce::Image picture(juce::Image::ARGB, 3, 1, true);
    picture.setPixelAt(0, 0, juce::Colour(0x99102030u)); // alpha 153/255, exactly 0.6
    picture.setPixelAt(1, 0, juce::Colour::fromFloatRGBA(0.2f, 0.4f, 0.6f, 0.61f));
    picture.setPixelAt(2, 0, juce::Colours::transparentBlack);
    CTUFXModule module(false);
    module.SetImage(picture, "P", true);
    // Read back from the image, because storing a half-transparent colour with premultiplied alpha
    // can round it.
    const auto original = picture.getPixelAt(0, 0).getARGB();
    EXPECT_EQ(module.GetHoverImage().getPixelAt(0, 0).getARGB(), original);
    EXPECT_EQ(module.GetPressedImage().getPixelAt(0, 0).getARGB(), original);
    // Just above the limit the pixel becomes plain white at alpha 0x2C, or black at alpha 0x35
    // when pressed; nothing of its own colour is mixed in.
    EXPECT_EQ(module.GetHoverImage().getPixelAt(1, 0).getARGB(), 0x2CFFFFFFu);
    EXPECT_EQ(module.GetPressedImage().getPixelAt(1, 0).getARGB(), 0x35000000u);
    EXPECT_EQ(module.GetHoverImage().getPixelAt(2, 0).getAlpha(), 0);
}

TEST_F(PiecesTest, ABypassedModuleIsDrawnAtHalfOpacityInEveryLook)
{
    struct Look
    {
        bool connected, over, down;
    };
    for (const auto look : { Look { true, false, false }, Look { true, true, false }, Look { true, false, true },
                             Look { false, false, false }, Look { false, true, false }, Look { false, false, true } })
    {
        // A new module for each look, so bypass and disconnection do not carry over.
        PaintedModule module;
        module.SetImage(solid(40, 40, juce::Colours::white), "W", true);
        if (!look.connected)
            module.Disconnect();
        const auto plain = module.render(look.over, look.down);
        module.EnableBypass(true);
        const auto halved = module.render(look.over, look.down);
        // The picture is square, so one number serves for both coordinates of the centre.
        const int c = module.getWidth() / 2;
        const int alpha = plain.getPixelAt(c, c).getAlpha();
        SCOPED_TRACE(testing::Message() << "connected " << look.connected << " over " << look.over << " down "
                                        << look.down);
        // Rules out an empty pixel, for which half of nothing would also match.
        EXPECT_GT(alpha, 40);
        // Every layer is drawn at half opacity: the picture alone, or the
        // picture with its overlay over it on a hover or press.
        float expected = alpha / 2.0f;
        if (look.over || look.down)
        {
            // The picture covers 0.5 and the overlay adds its halved alpha over the remaining
            // half. On a hover 44 / 255 is 0.173, giving 255 * (0.5 + 0.043) = 138.5; pressed, 53
            // / 255 gives 140.8.
            const float overlay = (look.down ? 0x35 : 0x2C) / 255.0f;
            expected = 255.0f * (0.5f + 0.5f * overlay * 0.5f);
        }
        EXPECT_NEAR(halved.getPixelAt(c, c).getAlpha(), expected, 2);
    }
}

TEST_F(PiecesTest, OnlyADraggableModuleShowsHoverAndPressedOverlaysWhenConnected)
{
    PaintedModule module;
    module.SetImage(solid(40, 40, juce::Colours::red), "R", true);
    // The 40 x 40 picture makes an 80 x 80 button, so (40, 40) is its centre.
    const auto normal = module.render(false, false).getPixelAt(40, 40);
    EXPECT_NE(module.render(true, false).getPixelAt(40, 40), normal);
    EXPECT_NE(module.render(false, true).getPixelAt(40, 40), normal);
    module.SetDraggable(false);
    EXPECT_EQ(module.render(true, false).getPixelAt(40, 40), normal);
    EXPECT_EQ(module.render(false, true).getPixelAt(40, 40), normal);
}

TEST_F(PiecesTest, ADisconnectedModuleIsDrawnTiltedAroundTheButtonCentre)
{
    PaintedModule module;
    module.SetImage(solid(60, 20, juce::Colours::white), "Bar", true);
    module.Disconnect();
    const auto image = module.render(false, false);
    const int cx = module.getWidth() / 2 + 1;
    const int cy = module.getHeight() / 2 + 1;
    // y grows downwards, so this point lies 17 above the centre. An untilted bar 20 high would
    // reach just 10.
    EXPECT_GT(image.getPixelAt(cx, cy).getAlpha(), 200);
    // A flat bar tilted by 43.2 degrees reaches up to the right.
    EXPECT_GT(image.getPixelAt(cx + 18, cy - 17).getAlpha(), 200);
    // An untilted bar 60 wide would cover this point, 25 right of the centre.
    EXPECT_EQ(image.getPixelAt(cx + 25, cy).getAlpha(), 0);
}

// Under the mouse or pressed, a switched-off module keeps its picture under
// the overlay, as a switched-on one does: it turned into a blank box of the
// overlay's colour alone.
TEST_F(PiecesTest, ASwitchedOffModuleKeepsItsPictureUnderTheMouseAndPressed)
{
    PaintedModule module;
    module.SetImage(solid(60, 100, juce::Colours::red), "Red", true);
    module.Disconnect();
    const int cx = module.getWidth() / 2 + 1;
    const int cy = module.getHeight() / 2 + 1;
    const auto normal = module.render(false, false).getPixelAt(cx, cy);
    for (const bool down : { false, true })
    {
        SCOPED_TRACE(down ? "pressed" : "under the mouse");
        // Exactly one of the two flags is set: hover on the first pass, pressed on the second.
        const auto shown = module.render(!down, down).getPixelAt(cx, cy);
        EXPECT_NE(shown, normal) << "the look changes";
        EXPECT_EQ(shown.getAlpha(), 255);
        // The black overlay at 53 / 255 takes red from 255 to about 202, and the white one at 44 /
        // 255 lifts blue from 0 to about 44, so both stay within these limits.
        EXPECT_GT(shown.getRed(), 150) << "still red";
        EXPECT_LT(shown.getBlue(), 100);
    }
}

TEST_F(PiecesTest, TheCombinationImageStacksTheCabinetCentredBelowTheAmplifier)
{
    CTUCombiImageComponent pair(solid(120, 80, juce::Colours::red), solid(100, 90, juce::Colours::blue));
    EXPECT_EQ(pair.getWidth(), 120);
    EXPECT_EQ(pair.getHeight(), 170);
    // The wider picture sets the width, and the narrower one is centred in it: (120 - 100) / 2 =
    // 10. It starts at y 80, where the upper one ends.
    EXPECT_EQ(pair.getLowerPosition(), juce::Point<int>(10, 80));
    EXPECT_EQ(pair.getUpperPosition(), juce::Point<int>(0, 0));
    const auto snapshot = pair.createComponentSnapshot(pair.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(snapshot.getPixelAt(5, 100).getAlpha(), 0) << "left of the narrower cabinet";
    EXPECT_EQ(snapshot.getPixelAt(60, 100).getBlue(), 255);

    CTUCombiImageComponent half(solid(10, 10, juce::Colours::red), juce::Image());
    // With one picture missing there is no pair to stack, and the component shrinks to 1 x 1.
    EXPECT_EQ(half.getBounds(), juce::Rectangle<int>(0, 0, 1, 1));
}

TEST_F(PiecesTest, TheLabelArrowSitsRightOfTheTextAndThreePixelsFurtherWithASlash)
{
    for (const juce::String text : { "CLEAN", "CLEAN / BRIT 4X12" })
    {
        CTUFXModelLabel label("LabelModel", text);
        label.setFont(juce::Font(14.0f));
        label.setSize(300, 20);
        const auto box = label.getArrowPath().getBounds();
        // The text is measured in the label's own font, so setFont has to come before this.
        const float x0 = label.getFont().getStringWidthFloat(text) + 17.0f + (text.contains("/") ? 3.0f : 0.0f);
        // With a font height of 14 this is (20 - 14) / 2 + 2 = 5.
        const float y0 = (20.0f - label.getFont().getHeight()) * 0.5f + 2.0f;
        EXPECT_FLOAT_EQ(box.getX(), x0) << text;
        EXPECT_FLOAT_EQ(box.getWidth(), 9.0f);
        EXPECT_FLOAT_EQ(box.getY(), y0);
        EXPECT_FLOAT_EQ(box.getHeight(), 9.0f);
    }
}

TEST_F(PiecesTest, TheSelectionBoxStartsBelowTheTitleAscentAndNeverGoesNegative)
{
    // The ascent is worked back from the box's top, so the comparison below fixes the other three
    // numbers relative to it: x 3, width 100 - 6 = 94, and a bottom edge 3 above the component's.
    const float ascent = CTUGroup::boxFor(100, 100).getY() + 3.0f;
    EXPECT_GT(ascent, 5.0f) << "the substitute face has an ascent";
    EXPECT_EQ(CTUGroup::boxFor(100, 100),
              juce::Rectangle<float>(3.0f, ascent - 3.0f, 94.0f, 100.0f - (ascent - 3.0f) - 3.0f));
    // 4 - 6 would be -2, which is held at 0.
    EXPECT_EQ(CTUGroup::boxFor(4, 100).getWidth(), 0.0f);
    EXPECT_EQ(CTUGroup::boxFor(100, 3).getHeight(), 0.0f);

    CTUGroup group("SelectedModule", "ignored");
    group.setSize(60, 60);
    juce::Image image(juce::Image::ARGB, 60, 60, true);
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g(image);
        group.paintEntireComponent(g, false);
    }
    const auto inside = image.getPixelAt(30, 40);
    EXPECT_EQ(inside.getAlpha(), 128);
    EXPECT_NEAR(inside.getRed(), 0xFF, 2);
    EXPECT_NEAR(inside.getGreen(), 0xAC, 2);
    // x 1 lies left of the box, which starts at x 3.
    EXPECT_EQ(image.getPixelAt(1, 40).getAlpha(), 0);
}

TEST_F(PiecesTest, ChainSlotsMapToTheirCatalogKinds)
{
    // Slots 1 to 3 and 6 to 8 map to the slot number less one. Slots 0, 4 and 5 have no catalog
    // kind and give -1, as do numbers outside 0 to 8.
    const int expected[] = { -1, 0, 1, 2, -1, -1, 5, 6, 7 };
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_EQ(Tumbra::IndexConverter::convertModuleToCatalog(slot), expected[slot]) << slot;
    EXPECT_EQ(Tumbra::IndexConverter::convertModuleToCatalog(-1), -1);
    EXPECT_EQ(Tumbra::IndexConverter::convertModuleToCatalog(9), -1);
}
