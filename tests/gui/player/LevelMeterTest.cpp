#include "effects/manager/TUEffectManager.h"
#include "gui/player/LevelMeterHolder.h"
#include "gui/player/SegmentedLevelMeter.h"
#include "gui/toolkit/TUKnob.h"
#include "tests/app/shell/window/WindowFixture.h"

#include <cmath>

using Tumbra::SegmentedLevelMeter;

namespace
{
double amplitudeOf(double db)
{
    return std::pow(10.0, db / 20.0);
}

juce::Image filled(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 72, 6, true);
    image.clear(image.getBounds(), colour);
    return image;
}

class MeterTest : public shelltest::WindowFixture
{
protected:
    // 36 segments of 2 pixels: black when off, white when lit.
    SegmentedLevelMeter meter { filled(juce::Colours::black), filled(juce::Colours::white), 36 };

    // The lit columns of the painted bar, read along its middle row.
    std::vector<int> litColumns()
    {
        const auto picture = meter.createComponentSnapshot(meter.getLocalBounds(), false);
        std::vector<int> columns;
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt(x, 3) == juce::Colours::white)
                columns.push_back(x);
        return columns;
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            meter.guiIdle20();
    }
};
} // namespace

TEST_F(MeterTest, LevelsMapOntoWholeSegments)
{
    struct Case
    {
        double amplitude;
        double level;
        int width;  // the bar's lit width
        int marker; // first column of the peak marker, -1 when none shows
    };
    const Case cases[] = {
        { 1.0, 0.0, 72, -1 },                // 0 dB: the whole bar, no room for the marker
        { amplitudeOf(20.0), 10.0, 72, -1 }, // above 10 dB clamps to 10
        { amplitudeOf(-1.5), -1.5, 68, 68 }, // 34 segments: the 35th lights only with the 36th
        { amplitudeOf(-20.0), -20.0, 36, 36 }, // half way
        { amplitudeOf(-39.0), -39.0, 2, 2 },
        { amplitudeOf(-60.0), -40.0, 0, -1 }, // below the floor
    };
    for (const auto& c : cases)
    {
        meter.reset();
        meter.setValue(c.amplitude);
        EXPECT_NEAR(meter.getLevel(), c.level, 1e-9) << c.level;
        // While the bar stands at its peak, the marker is the one segment
        // just past the bar's end; nothing else lights beyond the bar.
        std::vector<int> expected;
        for (int x = 0; x < c.width; ++x)
            expected.push_back(x);
        if (c.marker >= 0)
            expected.insert(expected.end(), { c.marker, c.marker + 1 });
        EXPECT_EQ(litColumns(), expected) << c.level;
    }
    // A negative amplitude counts by its size.
    meter.reset();
    meter.setValue(-0.5);
    EXPECT_NEAR(meter.getLevel(), 20.0 * std::log10(0.5), 1e-9);
}

TEST_F(MeterTest, RisesAtOnceAndFallsFourTenthsOfADecibelPerTick)
{
    meter.setValue(amplitudeOf(10.0));
    meter.setValue(0.0); // silence leaves the level
    meter.setValue(std::nan(""));
    EXPECT_DOUBLE_EQ(meter.getLevel(), 10.0);
    meter.setValue(amplitudeOf(-10.0)); // a lower value does not pull it down
    EXPECT_DOUBLE_EQ(meter.getLevel(), 10.0);

    ticks(124);
    EXPECT_GT(meter.getLevel(), -40.0);
    EXPECT_NEAR(meter.getLevel(), 10.0 - 124 * 0.4, 1e-9);
    ticks(1); // 2.5 seconds from 10 dB to the floor
    EXPECT_NEAR(meter.getLevel(), -40.0, 1e-9);
    ticks(10);
    EXPECT_DOUBLE_EQ(meter.getLevel(), -40.0);
}

TEST_F(MeterTest, ThePeakIsHeldTwoSecondsAfterItsLastRise)
{
    meter.setValue(amplitudeOf(-20.0));
    ticks(50); // the bar is down at the floor, the marker stays
    EXPECT_NEAR(meter.getLevel(), -40.0, 1e-9);
    EXPECT_EQ(litColumns(), (std::vector<int> { 36, 37 })); // the peak's own lit width

    meter.setValue(amplitudeOf(-20.0)); // reaching it again restarts the hold
    ticks(99);
    EXPECT_EQ(meter.getPeakHoldTicks(), 1);
    EXPECT_NEAR(meter.getPeak(), -20.0, 1e-9);
    ticks(1);
    EXPECT_EQ(meter.getPeakHoldTicks(), 0);
    EXPECT_DOUBLE_EQ(meter.getPeak(), -40.0);
    EXPECT_TRUE(litColumns().empty());
}

namespace
{
class HolderTest : public shelltest::WindowFixture
{
protected:
    HolderTest()
    {
        effects = CTUEffectManager::CreateInstance();
        initialized = effects->initialize();
    }
    ~HolderTest() override { CTUEffectManager::DestroyInstance(); }

    CTUEffectManager* effects = nullptr;
    bool initialized = false;
};
} // namespace

TEST_F(HolderTest, TheKnobSetsTheLevelAndAltClickRestoresItsInitialValue)
{
    ASSERT_TRUE(initialized);
    struct Case
    {
        std::unique_ptr<Tumbra::LevelMeterHolderBase> holder;
        int param;
    };
    Case cases[2];
    cases[0] = { std::make_unique<Tumbra::LevelMeterHolderGuitar>(), 0 };
    cases[1] = { std::make_unique<Tumbra::LevelMeterHolderMaster>(), 20 };
    for (auto& c : cases)
    {
        auto& holder = *c.holder;
        holder.initialize();
        const auto label = CGRVResource::sm_pInstance->LoadImage(holder.getImageLabelName(), "png");
        ASSERT_TRUE(label.isValid());
        EXPECT_EQ(holder.getHeight(), 40);
        EXPECT_EQ(holder.knob().getX(), label.getWidth() + 4);
        EXPECT_EQ(holder.meter(0).getX(), label.getWidth() + 30 + 11);
        EXPECT_EQ(holder.meter(1).getY(), holder.meter(0).getBottom() + 2);

        auto& knob = holder.knob();
        knob.setValue(0.25, juce::sendNotificationSync);
        EXPECT_NEAR(effects->GetParameter(8, c.param, -1), 0.25, 1e-6);
        EXPECT_EQ(knob.getTooltip(), effects->GetParameterString(8, c.param, -1));
        EXPECT_NE(knob.getTooltip(), juce::String());

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent altClick(source, { 15.0f, 15.0f }, juce::ModifierKeys::altModifier
                                            | juce::ModifierKeys::leftButtonModifier,
                                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(),
                                        { 15.0f, 15.0f }, juce::Time::getCurrentTime(), 1, false);
        knob.mouseDown(altClick);
        const double initial = effects->GetInitValue(8, c.param, -1, -1);
        EXPECT_NEAR(knob.getValue(), initial, 1e-4);
        EXPECT_NEAR(effects->GetParameter(8, c.param, -1), initial, 1e-4);
        EXPECT_EQ(knob.getTooltip(), effects->GetParameterString(8, c.param, -1));
    }
}

TEST_F(HolderTest, ASongChangeResetsTheMetersAtTheNextPoll)
{
    ASSERT_TRUE(initialized);
    Tumbra::LevelMeterHolderMaster holder;
    holder.initialize();
    holder.meter(0).setValue(1.0);
    holder.resetOnNextPoll();
    EXPECT_DOUBLE_EQ(holder.meter(0).getLevel(), 0.0); // not before the tick
    holder.guiIdle100();
    // The mixer is silent without the engine, so the reset level stays.
    EXPECT_DOUBLE_EQ(holder.meter(0).getLevel(), -40.0);
    EXPECT_DOUBLE_EQ(holder.meter(0).getPeak(), -40.0);
    holder.meter(0).setValue(1.0);
    holder.guiIdle100(); // no song change since: nothing is reset
    EXPECT_DOUBLE_EQ(holder.meter(0).getLevel(), 0.0);
}
