// A marker button on its own in a window, with a strip of three states
// whose every cell has a colour of its own; gestures come from xdotool.
#include "gui/player/Marker.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PointerScript.h"

namespace
{
constexpr int kCell = 12;

// Cell (column, row) is painted (40 + 60 column, 40 + 60 row, 200).
juce::Image cellStrip(int rows)
{
    juce::Image strip(juce::Image::ARGB, 3 * kCell, rows * kCell, true);
    juce::Graphics g(strip);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 3; ++column)
        {
            g.setColour(juce::Colour(static_cast<juce::uint8>(40 + 60 * column), static_cast<juce::uint8>(40 + 60 * row),
                                     static_cast<juce::uint8>(200)));
            g.fillRect(column * kCell, row * kCell, kCell, kCell);
        }
    return strip;
}

class MarkerTest : public shelltest::WindowFixture
{
protected:
    MarkerTest()
    {
        marker.SetImage(cellStrip(3), 3);
        window.setSize(200, 60);
        marker.setTopLeftPosition(40, 20);
        window.addAndMakeVisible(marker);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(60, 60);
        window.setVisible(true);
        window.toFront(true);
        pump(300);
    }
    ~MarkerTest() override
    {
        pump(400); // a drag image that found no target flies home first
        window.removeFromDesktop();
    }

    // The drawn cell's column and row, read from its colour.
    std::pair<int, int> drawnCell()
    {
        juce::Image picture(juce::Image::ARGB, kCell, kCell, true);
        juce::Graphics g(picture);
        marker.paintEntireComponent(g, false);
        const auto c = picture.getPixelAt(kCell / 2, kCell / 2);
        return { (c.getRed() - 40) / 60, (c.getGreen() - 40) / 60 };
    }
    playertest::PointerScript script() { return playertest::PointerScript(window); }

    Tumbra::Marker marker;
    juce::Component window;
};
} // namespace

TEST_F(MarkerTest, ARightButtonDragStartsNoDrag)
{
    script().at(46, 26).down(3).glide(80, 26, 5).up(3).run();
    EXPECT_FALSE(marker.IsDragStarted());
    EXPECT_FALSE(marker.isDragAndDropActive());
}

TEST_F(MarkerTest, AnAltDragCopiesUntilThePointerLeavesAndASecondDragWaitsForThat)
{
    // Alt goes down after the press: the window manager moves windows on an
    // Alt press. The first drag event sees it.
    script().at(46, 26).down().key("keydown", "alt").glide(48, 40, 4).key("keyup", "alt").glide(46, 26, 4).up().run();
    EXPECT_TRUE(marker.IsDragStarted());
    EXPECT_TRUE(marker.IsCopying()) << "releasing Alt during the drag changes nothing";

    // Still over the button: a plain drag starts nothing new and keeps the copy.
    script().down().glide(47, 40, 4).glide(46, 26, 4).up().run();
    EXPECT_TRUE(marker.IsCopying());

    script().at(46, 26).glide(150, 50, 6).run();
    EXPECT_FALSE(marker.IsDragStarted());
    EXPECT_FALSE(marker.IsCopying());

    script().at(46, 26).down().glide(47, 40, 4).key("keydown", "alt").glide(46, 26, 4).up().key("keyup", "alt").run();
    EXPECT_TRUE(marker.IsDragStarted());
    EXPECT_FALSE(marker.IsCopying()) << "Alt pressed only during the drag";
    script().at(46, 26).glide(150, 50, 6).run();
}

TEST_F(MarkerTest, TheBlinkRowAlternatesWithTheStateAndARowOutsideTheStripIsIgnored)
{
    marker.SetState(1);
    marker.SetBlink(2, 400); // two ticks of 200 ms each half
    std::vector<int> rows;
    for (int tick = 0; tick < 4; ++tick)
    {
        rows.push_back(drawnCell().second);
        marker.guiIdle200();
    }
    EXPECT_NE(std::find(rows.begin(), rows.end(), 1), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), 2), rows.end());

    marker.SetBlink(3, 400);
    for (int tick = 0; tick < 4; ++tick)
    {
        EXPECT_EQ(drawnCell().second, 1);
        marker.guiIdle200();
    }
}

TEST_F(MarkerTest, ADisabledMarkerIsDrawnAtHalfOpacityInTheColumnOfTheMouseState)
{
    marker.setEnabled(false);
    juce::Image picture(juce::Image::ARGB, kCell, kCell, true);
    {
        juce::Graphics g(picture);
        marker.paintEntireComponent(g, false);
    }
    EXPECT_NEAR(picture.getPixelAt(6, 6).getAlpha(), 128, 2);
    EXPECT_EQ(drawnCell().first, 0);

    script().at(46, 26).run();
    EXPECT_TRUE(marker.isMouseOver());
    juce::Image over(juce::Image::ARGB, kCell, kCell, true);
    {
        juce::Graphics g(over);
        marker.paintEntireComponent(g, false);
    }
    EXPECT_EQ((over.getPixelAt(6, 6).getRed() - 40) / 60, 1) << "the mouse-over column, disabled";
    script().at(46, 26).glide(150, 50, 6).run();
}
