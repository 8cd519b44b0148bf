// The two Hardware pages: the device selector with the microphone controls
// over the real effect manager, and the own driver's response slider.
#include "gui/dialogs/preferences/PreferencesHardware.h"

#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/preferences/AudioDeviceSettingsPanel.h"
#include "gui/dialogs/preferences/PreferencesPages.h"
#include "gui/dialogs/preferences/PreferencesWindow.h"
#include "tests/gui/dialogs/preferences/FakeAudioDevices.h"
#include "tests/gui/dialogs/preferences/PageFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using preferencestest::FakeDeviceSpec;

constexpr int kMixer = PreferencesHardware::kMixerGroup;
constexpr int kEcho = PreferencesHardware::kEchoGroup;

// Sets up a real effect manager and two fake devices. "Speakers" has outputs only and "Box" adds
// two inputs; starting on "Speakers" without an input leaves the device selector room to grow when
// a test switches to "Box".
class PreferencesHardwareTest : public preferencestest::PageTest
{
protected:
    PreferencesHardwareTest()
    {
        effects = CTUEffectManager::CreateInstance();
        // An ASSERT cannot leave a constructor, so the result is kept for the tests to assert on
        // before they use any parameter.
        ready = effects->initialize();
        FakeDeviceSpec speakers;
        speakers.name = "Speakers";
        speakers.outputs = { "Left", "Right" };
        // Copied after the outputs are set, so both devices share the same two outputs.
        FakeDeviceSpec box = speakers;
        box.name = "Box";
        box.inputs = { "Mic", "Guitar" };
        devices.addType("Fake", { speakers, box });
        devices.useType("Fake");
        devices.openDevice("Speakers", "");
    }
    // The body runs before the members are destroyed, so the fake devices outlive the effect
    // manager.
    ~PreferencesHardwareTest() override { CTUEffectManager::DestroyInstance(); }

    preferencestest::FakeDeviceManager devices;
    CTUEffectManager* effects = nullptr;
    bool ready = false;
};

// Slots count from zero, so slot 1 is channel two. In the mixer group, parameter 4 is the level
// and 6 the switch; the echo send is parameter 0 of its own group and has no slot, hence -1.
TEST_F(PreferencesHardwareTest, TheMicrophoneControlsWriteTheMixersChannelTwoAndTheEchoSend)
{
    ASSERT_TRUE(ready);
    PreferencesHardware page(devices, *effects);
    EXPECT_EQ(page.getName(), "TUPreferencesHardwarePane");
    auto& level = page.getMicLevelKnob();
    auto& echo = page.getMicEchoKnob();
    auto& onOff = page.getMicOnOffToggle();
    // The knob's step is 0.0001.
    EXPECT_NEAR(level.getValue(), effects->GetParameter(kMixer, 4, 1), 1e-4);
    // The limits and the step are compared with the manager's answers, so a changed parameter
    // range needs no edit here.
    EXPECT_EQ(echo.getMinimum(), effects->GetMinValue(kEcho, 0, -1, -1));
    EXPECT_EQ(echo.getMaximum(), effects->GetMaxValue(kEcho, 0, -1, -1));
    EXPECT_EQ(echo.getInterval(), effects->GetIntervalValue(kEcho, 0, -1, -1));
    EXPECT_EQ(onOff.getToggleState(), effects->GetParameter(kMixer, 6, 1) != 0.0);

    level.setValue(0.25, juce::sendNotificationSync);
    // 0.25 is a whole number of knob steps (2500 of 0.0001), so the tolerance can be tighter than
    // for the starting value above, which the knob may have rounded.
    EXPECT_NEAR(effects->GetParameter(kMixer, 4, 1), 0.25, 1e-6);
    EXPECT_EQ(level.getTooltip(), effects->GetParameterString(kMixer, 4, 1));
    EXPECT_TRUE(level.getTooltip().isNotEmpty());

    echo.setValue(40.0, juce::sendNotificationSync);
    EXPECT_NEAR(effects->GetParameter(kEcho, 0, -1), 40.0, 1e-6);
    EXPECT_EQ(echo.getTooltip(), effects->GetParameterString(kEcho, 0, -1));

    // setToggleState sends nothing when the state stays the same. Going to off and then to on
    // makes at least the second round a real change, whatever state the button started in.
    for (const double expected : { 0.0, 1.0 })
    {
        onOff.setToggleState(expected != 0.0, juce::sendNotificationSync);
        EXPECT_EQ(effects->GetParameter(kMixer, 6, 1), expected);
    }
}

TEST_F(PreferencesHardwareTest, DoubleClickAndAltClickReturnEachKnobToItsParametersInitialValue)
{
    ASSERT_TRUE(ready);
    PreferencesHardware page(devices, *effects);
    struct Case
    {
        CTUKnob& knob;
        int group, param, slot;
        // Must lie away from the initial value, or a reset that does nothing would pass: the level
        // moves to 0.1, while its initial value is about 0.795.
        double moved;
    };
    const Case cases[] = { { page.getMicLevelKnob(), kMixer, 4, 1, 0.1 },
                           { page.getMicEchoKnob(), kEcho, 0, -1, 90.0 } };
    for (const auto& c : cases)
    {
        const double initial = effects->GetInitValue(c.group, c.param, -1, -1);
        c.knob.setValue(c.moved, juce::sendNotificationSync);
        c.knob.mouseDoubleClick(mouse(c.knob, 20, 20, juce::ModifierKeys::leftButtonModifier, 2));
        // The knob snaps to its step, so the restored value may miss the exact initial one by up
        // to one interval.
        EXPECT_NEAR(effects->GetParameter(c.group, c.param, c.slot), initial, c.knob.getInterval()) << c.group;

        // The double click has already restored the value, so the knob is moved away again before
        // the second gesture.
        c.knob.setValue(c.moved, juce::sendNotificationSync);
        c.knob.mouseDown(mouse(c.knob, 20, 20,
                               juce::ModifierKeys(juce::ModifierKeys::altModifier
                                                  | juce::ModifierKeys::leftButtonModifier)));
        EXPECT_NEAR(effects->GetParameter(c.group, c.param, c.slot), initial, c.knob.getInterval()) << c.group;
    }
    // The loop compares only with what the manager reports; this pins the level's initial value
    // itself.
    EXPECT_NEAR(effects->GetInitValue(kMixer, 4, -1, -1), 0.795276, 1e-6);
}

TEST_F(PreferencesHardwareTest, AGrowingSelectorMakesThePageAndTheWindowTaller)
{
    ASSERT_TRUE(ready);
    {
        // Without a view the page only resizes itself.
        PreferencesHardware page(devices, *effects);
        EXPECT_EQ(page.getHeight(), page.getSelector().getPreferredHeight() + 110);
        const int before = page.getHeight();
        devices.openDevice("Box", "Box");
        // The page follows a device change through the message queue, so its height is compared
        // only after pumping.
        pump(50);
        EXPECT_GT(page.getHeight(), before);
        EXPECT_EQ(page.getHeight(), page.getSelector().getPreferredHeight() + 110);
        // Goes back to the device without inputs, so the window below also starts with the small
        // selector.
        devices.openDevice("Speakers", "");
        pump(50);
    }

    PreferencesWindow window([this](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == PreferencesView::kHardwareTab)
            return makeHardwarePage(true, &devices, effects);
        return nullptr;
    });
    auto& view = *window.getView();
    view.setTab(PreferencesView::kHardwareTab);
    auto& page = *dynamic_cast<PreferencesHardware*>(view.getPage(PreferencesView::kHardwareTab));
    const int before = window.getContentComponent()->getHeight();
    // The content is 69 taller than the page, so any growth of the page has to reach the window in
    // full.
    EXPECT_EQ(before, 69 + page.getHeight());

    auto* panel = page.getSelector().getSettingsPanel();
    ASSERT_NE(panel, nullptr);
    panel->getInputDeviceBox()->setSelectedId(1, juce::sendNotificationSync); // "Box", with two inputs
    pump(50);
    const int h = page.getSelector().getPreferredHeight();
    EXPECT_EQ(page.getHeight(), h + 110);
    EXPECT_EQ(window.getContentComponent()->getHeight(), 69 + h + 110);
    EXPECT_GT(window.getContentComponent()->getHeight(), before);
    // The microphone row moves down with the selector. The knob ends at h + 75 and the switch at h
    // + 69, both inside the page height of h + 110.
    EXPECT_EQ(page.getMicLevelKnob().getBounds(), juce::Rectangle<int>(330, h + 35, 40, 40));
    EXPECT_EQ(page.getMicOnOffToggle().getBounds(), juce::Rectangle<int>(170, h + 45, 150, 24));
}

// Counts its paints; drawn over the place it watches, it draws nothing.
class PaintProbe : public juce::Component
{
public:
    PaintProbe() { setInterceptsMouseClicks(false, false); }
    void paint(juce::Graphics&) override
    {
        // The count rises before the callback runs, and the callback runs for the first paint
        // alone.
        if (paints++ == 0 && onFirstPaint)
            onFirstPaint();
    }
    int paints = 0;
    std::function<void()> onFirstPaint;
};

// The page is taller than the one before it, so the window grows as it
// shows it. The toolkit's own repaint of the window was clipped to the
// window's old size, and the rows below it (the microphone's) waited for the
// display's exposure to be drawn, one paint after the rest of the page.
TEST_F(PreferencesHardwareTest, TheWholePageIsDrawnInTheFirstPaintAfterItIsShown)
{
    ASSERT_TRUE(ready);
    PreferencesWindow window([this](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == PreferencesView::kHardwareTab)
            return makeHardwarePage(true, &devices, effects);
        // Other tabs get a short probe page, so that switching to the hardware page has to enlarge
        // the window.
        auto page = std::make_unique<PaintProbe>();
        page->setSize(10, 200);
        return page;
    });
    auto& view = *window.getView();
    view.setTab(0);
    window.setVisible(true);
    ASSERT_TRUE(tumbra::test::isOnScreen(window));
    auto& general = *dynamic_cast<PaintProbe*>(view.getPage(0));
    // Waits until the first page has been painted, so the window's opening paints are over before
    // the tab changes.
    ASSERT_TRUE(tumbra::test::pumpUntil([&general] { return general.paints > 0; }));

    // The view hands out the page before its tab is shown, which lets the probes be in place for
    // its very first paint.
    auto& page = *dynamic_cast<PreferencesHardware*>(view.getPage(PreferencesView::kHardwareTab));
    // The lowest row, and the first under the tabs; the lowest is painted
    // first in a pass that draws both.
    PaintProbe lowest, first;
    lowest.setBounds(page.getMicOnOffToggle().getBounds());
    first.setBounds(0, 0, page.getWidth(), 10);
    // Siblings are painted in the order they were added, so the lowest probe has to go in first;
    // the other way round, the count read below would be 0 even in a complete pass.
    page.addAndMakeVisible(lowest);
    page.addAndMakeVisible(first);
    // Stays -1 unless the upper probe is painted. After that, 0 means the lowest row was left out
    // of the pass and 1 that it was drawn in it.
    int lowestPaintsBeforeFirst = -1;
    first.onFirstPaint = [&] { lowestPaintsBeforeFirst = lowest.paints; };
    const int before = window.getHeight();

    view.setTab(PreferencesView::kHardwareTab);
    ASSERT_GT(window.getHeight(), before);
    // A row inside the old height would be drawn in any case, and the test would prove nothing.
    ASSERT_GE(window.getLocalArea(&lowest, lowest.getLocalBounds()).getY(), before) << "the row lies in the new strip";
    // The paint the toolkit's next tick makes, made now: before the
    // display's exposure of the new strip can be read and added to it.
    window.getPeer()->performAnyPendingRepaintsNow();
    ASSERT_TRUE(tumbra::test::pumpUntil([&first] { return first.paints > 0; }));
    EXPECT_EQ(lowestPaintsBeforeFirst, 1);
}

TEST_F(PreferencesHardwareTest, TheDriverPathChoosesTheHardwarePage)
{
    // The own driver's page needs neither devices nor effects, while the other page is not made
    // without a device manager, as the last check shows.
    EXPECT_NE(dynamic_cast<PreferencesHardwareEgosys*>(makeHardwarePage(false, nullptr, nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<PreferencesHardware*>(makeHardwarePage(true, &devices, effects).get()), nullptr);
    EXPECT_EQ(makeHardwarePage(true, nullptr, effects), nullptr);
}

// The response slider over a list of buffer sizes the test controls.
class ResponseSliderTest : public preferencestest::PageTest
{
protected:
    // The page gets two functions instead of a driver. The first reads the member when it is
    // called, so a test can change the list under a page that already exists; the second records
    // the sizes chosen.
    std::unique_ptr<PreferencesHardwareEgosys> makePage()
    {
        return std::make_unique<PreferencesHardwareEgosys>([this] { return sizes; },
                                                           [this](int size) { chosen.add(size); });
    }

    juce::Array<int> sizes { 32, 64, 96, 128, 192, 256, 384, 512 };
    juce::Array<int> chosen;
};

TEST_F(ResponseSliderTest, PositionsStandForTheSizesAndThePageStartsOnPositionThree)
{
    auto pagePtr = makePage();
    auto& page = *pagePtr;
    EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 610, 132));
    auto& slider = page.getResponseSlider();
    EXPECT_EQ(slider.getName(), "SliderResponse");
    EXPECT_EQ(slider.getMaximum(), 7.0);
    EXPECT_TRUE(slider.isEnabled());
    EXPECT_EQ(slider.getValue(), 3.0);

    slider.setValue(7.0, juce::sendNotificationSync);
    slider.setValue(0.0, juce::sendNotificationSync);
    // Positions are indices into the list: 7 gives 512 and 0 gives 32. The starting position 3
    // stands for 128.
    EXPECT_EQ(chosen, juce::Array<int>({ 512, 32 }));

    // A list that has become shorter hands its last size.
    sizes = { 64, 128 };
    slider.setValue(5.0, juce::sendNotificationSync);
    // Position 5 lies past the new last index 1, so the size at index 1 is handed over.
    EXPECT_EQ(chosen.getLast(), 128);

    page.setSize(620, page.getHeight());
    // A resize puts the slider back on position three, here from 5. It also centres it: half of
    // 620 is 310, less half the slider's width of 434, gives x = 93.
    EXPECT_EQ(slider.getValue(), 3.0);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(310 - 217, 38, 434, 56));
}

TEST_F(ResponseSliderTest, WithFewerThanTwoSizesTheSliderIsDisabledAndChoosesNothing)
{
    for (const auto& list : { juce::Array<int>(), juce::Array<int>({ 256 }) })
    {
        sizes = list;
        auto page = makePage();
        auto& slider = page->getResponseSlider();
        EXPECT_FALSE(slider.isEnabled());
        // The maximum stays above zero even though there is no second position to move to.
        EXPECT_EQ(slider.getMaximum(), 1.0);
        slider.setValue(0.0, juce::sendNotificationSync);
        // With an empty list nothing is handed over; with the single size 256 that size is. The
        // record therefore equals the list in both rounds.
        EXPECT_EQ(chosen, sizes);
        chosen.clear();
    }
}
} // namespace
