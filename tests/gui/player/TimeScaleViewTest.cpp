#include "gui/player/TimeScaleView.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <map>

namespace
{
using View = Tumbra::TimeScaleView;

// second -> "L" or "S" (long or short tick) followed by "+" (bright label),
// "-" (dim label) or nothing.
std::map<int, std::string> marks(double start, double end)
{
    std::map<int, std::string> out;
    for (const auto& tick : View::ticksFor(start, end, 770))
        out[tick.second] = std::string(tick.isLong ? "L" : "S")
                           + (tick.label == View::kBrightLabel ? "+" : tick.label == View::kDimLabel ? "-" : "");
    return out;
}

TEST(TimeScaleTicks, AShortWindowMarksAndLabelsEverySecond)
{
    // The start rounds to 12, and 20 is the last whole second before 20.6, so nine entries are
    // expected; 21 would lie past the end.
    const auto m = marks(12.4, 20.6);
    std::map<int, std::string> expected;
    for (int i = 12; i <= 20; ++i)
        expected[i] = "S+";
    EXPECT_EQ(m, expected);
}

TEST(TimeScaleTicks, HalfAMinuteLabelsTensAndTicksFives)
{
    // The end itself gets no tick: 30 would be due as a multiple of five, yet the list stops at
    // 25.
    EXPECT_EQ(marks(0.0, 30.0),
              (std::map<int, std::string> { { 0, "L+" }, { 5, "S" }, { 10, "S+" }, { 15, "S" }, { 20, "S+" }, { 25, "S" } }));
}

TEST(TimeScaleTicks, ALongWindowMarksMinutesHalfMinutesAndTens)
{
    const auto m = marks(0.0, 200.0);
    for (const auto& [second, mark] : m)
    {
        SCOPED_TRACE(second);
        // Minutes must be tested first, because a multiple of 60 is also one of 30 and would
        // otherwise be expected dim.
        if (second % 60 == 0)
            EXPECT_EQ(mark, "L+");
        else if (second % 30 == 0)
            EXPECT_EQ(mark, "S-");
        else
            EXPECT_EQ(mark, "S");
        EXPECT_EQ(second % 10, 0) << "nothing else";
    }
    // Tens from 0 to 190 make 20; the end, 200, is left out. The count also keeps the loop above
    // from passing on an empty map.
    EXPECT_EQ(m.size(), 20u);
    // Between one and three minutes: fifteens dim, fives unlabelled.
    const auto middle = marks(0.0, 100.0);
    EXPECT_EQ(middle.at(15), "S-");
    EXPECT_EQ(middle.at(30), "L+");
    EXPECT_EQ(middle.at(5), "S");
    EXPECT_EQ(middle.at(10), "S");
    EXPECT_EQ(middle.count(7), 0u);
}

TEST(TimeScaleTicks, LabelsReadMinutesAndSecondsThenHours)
{
    const auto textOf = [](double start, double end, int second) {
        for (const auto& tick : View::ticksFor(start, end, 770))
            if (tick.second == second)
                return tick.text;
        return juce::String("(no tick)");
    };
    EXPECT_EQ(textOf(70.0, 80.0, 75), "1:15");
    EXPECT_EQ(textOf(3598.0, 3605.0, 3600), "1:00:00");
    // Ticks stand at the pixel of their second truncated toward zero; the
    // first second is the start rounded, so it may lie left of the ruler.
    const auto ticks = View::ticksFor(0.25, 10.25, 100);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].second, 0);
    // 100 pixels over 10 seconds give 10 a second. Second 0 falls at (0 - 0.25) * 10 = -2.5, which
    // becomes -2 where rounding down would give -3; second 1 falls at 7.5 and becomes 7.
    EXPECT_EQ(ticks[0].x, -2);
    EXPECT_EQ(ticks[1].x, 7);
}

TEST(TimeScaleTicks, AnEmptyOrWildWindowHasNoTicks)
{
    EXPECT_TRUE(View::ticksFor(5.0, 5.2, 770).empty());
    EXPECT_TRUE(View::ticksFor(10.0, 2.0, 770).empty());
    // NaN compares false with any number, so a plain check for an end before the start would let
    // it through.
    EXPECT_TRUE(View::ticksFor(0.0, std::nan(""), 770).empty());
    EXPECT_TRUE(View::ticksFor(0.0, 1.0e300, 770).empty());
}

class TimeScaleViewTest : public shelltest::WindowFixture
{
protected:
    // Needs an initialized view, since only the width is set here and the height is kept.
    juce::Image picture(View& view)
    {
        view.setSize(770, view.getHeight());
        return view.createComponentSnapshot(view.getLocalBounds(), false);
    }
    playertest::StandInSongPlayer player;
};

TEST_F(TimeScaleViewTest, TheRulerDrawsTicksOnlyWhileASongIsLoaded)
{
    // Without a waveform the window is 0 to 0: draw a window of our own.
    class Window : public Tumbra::WaveformThumbnail, public juce::Component
    {
    public:
        void setZoomFactor(double) override {}
        double getZoomFactor() override { return 0.0; }
        void setStartTime(double) override {}
        double getStartTime() override { return 0.0; }
        void setStartEndTime(double, double) override {}
        double getEndTime() override { return 30.0; }
        double getDisplayedTime() override { return 30.0; }
    } window;
    gui->setThumbnail(&window);
    View view;
    view.initialize();
    // Rows 10 and 18 are read below and must lie inside the view.
    ASSERT_GT(view.getHeight(), 20);
    const auto empty = picture(view);
    // The expected picture without a song: the background image alone, stretched to the view's
    // size.
    juce::Image plain(juce::Image::ARGB, empty.getWidth(), empty.getHeight(), true);
    {
        juce::Graphics g(plain);
        const auto& image = view.getBackgroundImage();
        g.drawImage(image, 0, 0, plain.getWidth(), plain.getHeight(), 0, 0, image.getWidth(), image.getHeight());
    }
    for (int x : { 0, 1, 257, 769 })
        for (int y = 0; y < view.getHeight(); ++y)
            ASSERT_EQ(empty.getPixelAt(x, y), plain.getPixelAt(x, y)) << x << "," << y;

    player.loaded = true;
    const auto ruler = picture(view);
    // Second 0: a long tick at x 0 with its shadow at x 1; second 5 (x 128):
    // a short one, so nothing at y 10.
    EXPECT_NE(ruler.getPixelAt(0, 10), empty.getPixelAt(0, 10));
    EXPECT_EQ(ruler.getPixelAt(1, 10), juce::Colours::black);
    EXPECT_NE(ruler.getPixelAt(128, 18), empty.getPixelAt(128, 18));
    EXPECT_EQ(ruler.getPixelAt(128, 10), empty.getPixelAt(128, 10));
    // Column 400 lies between the ticks of second 15 (x 385) and second 20 (x 513), so a change
    // there cannot come from a tick.
    EXPECT_NE(ruler.getPixelAt(400, view.getHeight() - 1), empty.getPixelAt(400, view.getHeight() - 1))
        << "the bottom line";
    // The window is a local of this test, so the manager has to let go of it before it goes out of
    // scope.
    gui->setThumbnail(nullptr);
}
} // namespace
