// The device selector and its settings panel over made-up device types.
#include "gui/dialogs/preferences/AudioDeviceSelector.h"
#include "gui/dialogs/preferences/AudioDeviceSettingsPanel.h"

#include "tests/gui/dialogs/preferences/FakeAudioDevices.h"
#include "tests/gui/dialogs/preferences/PageFixture.h"

#include <gtest/gtest.h>

namespace
{
using preferencestest::FakeDeviceManager;
using preferencestest::FakeDeviceSpec;
using ChannelList = AudioDeviceSettingsPanel::ChannelSelectorListBox;

// Two channels each way, and the spec's defaults for the rest: 256 samples at 44100 Hz. Tests
// change only the fields they are about.
FakeDeviceSpec stereo(const juce::String& name)
{
    FakeDeviceSpec fake;
    fake.name = name;
    fake.outputs = { "Out 1", "Out 2" };
    fake.inputs = { "In 1", "In 2" };
    return fake;
}

// Keeps the box's order, so comparing the result checks the order of the entries as well as their
// texts.
juce::StringArray itemTexts(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i));
    return texts;
}

class AudioDeviceSelectorTest : public preferencestest::PageTest
{
protected:
    ~AudioDeviceSelectorTest() override
    {
        // Boxes left open by a test close with it.
        for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
                box->exitModalState(0);
        // Ending the modal state takes effect through posted messages. They are delivered here, in
        // the destructor's body, while the manager below still exists.
        pump(20);
    }

    // The page's selector: 0..2 channels each way, no MIDI, nothing hidden.
    std::unique_ptr<AudioDeviceSelector> makeSelector(int maxOutputs = 2, int minOutputs = 0)
    {
        auto selector = std::make_unique<AudioDeviceSelector>(manager, 0, 2, minOutputs, maxOutputs, false, false,
                                                              false, false);
        // The layout depends on the size, and several tests compare positions and heights.
        selector->setSize(434, 400);
        return selector;
    }

    // Throws when there is no list, which fails the test instead of following a null pointer; a
    // googletest ASSERT can't be used in a function that returns a value.
    static ChannelList& outputs(AudioDeviceSettingsPanel& panel)
    {
        if (panel.getOutputChannelList() == nullptr)
            throw std::runtime_error("no output channel list");
        return *panel.getOutputChannelList();
    }

    // Counts alert windows among all top-level windows of the process, so a box left over from
    // elsewhere would count too.
    static int openBoxes()
    {
        int boxes = 0;
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)) != nullptr)
                ++boxes;
        return boxes;
    }

    // Tests hold their selectors as locals, so those are destroyed before the manager they work
    // on.
    FakeDeviceManager manager;
};

TEST_F(AudioDeviceSelectorTest, OnlyPowerOfTwoBufferSizesAreOfferedInMillisecondsOfTheRateOr44100)
{
    auto odd = stereo("Odd sizes");
    // 96 and 480 are not powers of two and must be missing from the box.
    odd.sizes = { 64, 96, 128, 256, 480, 512 };
    auto still = stereo("No rate");
    // With a rate of zero the length in milliseconds can't be worked out, so 44100 stands in: 256
    // / 44100 is 5.8 ms, the same text as for the device that does run at 44100.
    still.currentRate = 0.0;
    still.sizes = { 256 };
    manager.addType("Fake", { odd, still });
    manager.useType("Fake");

    struct Case
    {
        const char* device;
        juce::StringArray sizes;
        juce::String selectedSize;
    };
    const Case cases[] = {
        { "Odd sizes",
          { "64 samples (1.5 ms)", "128 samples (2.9 ms)", "256 samples (5.8 ms)", "512 samples (11.6 ms)" },
          "256 samples (5.8 ms)" },
        { "No rate", { "256 samples (5.8 ms)" }, "256 samples (5.8 ms)" },
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(manager.openDevice(c.device, c.device), "");
        // A new selector for each device, so the panel is built from the device that is already
        // open.
        auto selector = makeSelector();
        auto* panel = selector->getSettingsPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getBufferSizeBox(), nullptr);
        EXPECT_EQ(itemTexts(*panel->getBufferSizeBox()), c.sizes) << c.device;
        EXPECT_EQ(panel->getBufferSizeBox()->getText(), c.selectedSize) << c.device;
    }
    // This one is built while "No rate" is open and then sees the device change under it. The news
    // arrives as a posted message, hence the pump before the box is fetched.
    auto selector = makeSelector();
    manager.openDevice("Odd sizes", "Odd sizes");
    pump(50);
    auto& rate = *selector->getSettingsPanel()->getSampleRateBox();
    EXPECT_EQ(itemTexts(rate), juce::StringArray({ "44100 Hz", "48000 Hz" }));
    // The rate box uses the rate itself as the item's id, unlike the device boxes, whose ids count
    // from 1.
    EXPECT_EQ(rate.getSelectedId(), 44100);
}

TEST_F(AudioDeviceSelectorTest, TheInterfacesOwnControlPanelTakesTheBufferSizesPlace)
{
    // Both devices have a control panel and the same sizes. Only the name differs, so the name
    // must cause the different layout below.
    auto own = stereo("Tumbra USB");
    own.controlPanel = true;
    auto other = stereo("Studio Box");
    other.controlPanel = true;
    // The manager owns the type; the reference gives the test its scan counter.
    auto& type = manager.addType("Fake", { own, other });
    manager.useType("Fake");

    manager.openDevice("Studio Box", "Studio Box");
    auto selector = makeSelector();
    auto& panel = *selector->getSettingsPanel();
    ASSERT_NE(panel.getControlPanelButton(), nullptr);
    EXPECT_TRUE(panel.getBufferSizeBox()->isVisible());
    // Kept as a number, since the button is fetched again after the device change.
    const int otherY = panel.getControlPanelButton()->getY();
    EXPECT_EQ(otherY, panel.getBufferSizeBox()->getBottom() + 6);

    manager.openDevice("Tumbra USB", "Tumbra USB");
    pump(50);
    ASSERT_NE(panel.getControlPanelButton(), nullptr);
    EXPECT_FALSE(panel.getBufferSizeBox()->isVisible());
    // The button moves up by 30 into the space of the hidden buffer size box.
    EXPECT_EQ(panel.getControlPanelButton()->getY(), otherY - 30);

    // The panel may change what the device offers: it is opened again.
    panel.getControlPanelButton()->triggerClick();
    // A triggered click is delivered by the message loop, so nothing has happened before this.
    pump(50);
    EXPECT_EQ(manager.getCurrentAudioDevice()->getName(), "Tumbra USB");
    EXPECT_GE(type.scans, 1);
}

TEST_F(AudioDeviceSelectorTest, FlipBitKeepsTheNumberOfChannelsWithinItsBounds)
{
    struct Case
    {
        std::vector<int> before;
        int index, minimum, maximum;
        std::vector<int> after;
    };
    // The maximum matters only when a bit is added. In the first row two of two are set, so adding
    // 2 drops 0; in the second, 2 is not below the new 0, so 3 goes. The last row has one of two
    // set, so nothing is dropped.
    const Case cases[] = {
        { { 0, 1 }, 2, 0, 2, { 1, 2 } }, // the lowest goes when it lies below the new one
        { { 2, 3 }, 0, 0, 2, { 0, 2 } }, // else the highest
        { { 1 }, 1, 0, 2, {} },          // with no minimum the last one may go
        { { 1 }, 1, 1, 2, { 1 } },       // but not below the minimum
        { { 0 }, 3, 0, 2, { 0, 3 } },
    };
    for (const auto& c : cases)
    {
        juce::BigInteger bits;
        for (int b : c.before)
            bits.setBit(b);
        // Changes the bits in place and needs neither a list nor a device.
        ChannelList::flipBit(bits, c.index, c.minimum, c.maximum);
        juce::BigInteger expected;
        for (int b : c.after)
            expected.setBit(b);
        EXPECT_EQ(bits, expected) << "index " << c.index;
    }
}

TEST_F(AudioDeviceSelectorTest, AClickOnTheToggleSwitchesTheChannelAndOneOnTheNameOnlySelectsIt)
{
    auto four = stereo("Four");
    four.outputs = { "Out 1", "Out 2", "Out 3", "Out 4" };
    manager.addType("Fake", { four });
    manager.useType("Fake");
    manager.openDevice("Four", "Four");
    auto selector = makeSelector();
    auto& list = outputs(*selector->getSettingsPanel());
    EXPECT_EQ(list.getItems(), juce::StringArray({ "Out 1", "Out 2", "Out 3", "Out 4" }));
    // The device has four outputs but the defaults are the first two: bits 0 and 1, so 1 + 2 = 3.
    ASSERT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(3));

    const int rowHeight = list.getRowHeight();
    // The toggle's area ends at the row height plus 4; one pixel further right counts as the name.
    list.listBoxItemClicked(2, mouse(list, rowHeight + 5, 5));
    EXPECT_EQ(list.getSelectedRow(), 2);
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(3));

    // Two channels are on and the maximum is two, so switching 2 on drops channel 0: bits 1 and 2
    // give 2 + 4 = 6.
    list.listBoxItemClicked(2, mouse(list, rowHeight + 4, 5));
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(6)); // 1 and 2
    // The return key toggles its row too: 6 becomes 4, then 0. The last channel may go because the
    // selector's minimum is 0.
    list.returnKeyPressed(1);
    list.returnKeyPressed(2);
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(0));
}

TEST_F(AudioDeviceSelectorTest, ChannelPairsAreNamedByWhatTheirNamesDoNotShare)
{
    struct Case
    {
        const char *first, *second, *pair;
    };
    // The shared start is cut before a number, not inside it: "input 11" and "input 12" share
    // "input 1", yet the second part stays "12" and not "2". Names that share nothing are joined
    // whole.
    for (const auto& c : { Case { "Input 1", "Input 2", "Input 1 + 2" },
                           Case { "input 11", "input 12", "input 11 + 12" },
                           Case { "Left", "Right", "Left + Right" } })
        EXPECT_EQ(ChannelList::pairName(c.first, c.second), c.pair);

    auto three = stereo("Three");
    three.outputs = { "Out 1", "Out 2", "Out 3" };
    manager.addType("Fake", { three });
    manager.useType("Fake");
    manager.openDevice("Three", "Three");
    // Up to four outputs and channels in pairs. With a maximum of two, switching the second pair
    // on would push the first one out.
    AudioDeviceSetupDetails details { &manager, 0, 2, 0, 4, true };
    ChannelList list(details, ChannelList::audioOutputType, "none");
    // An odd last channel gets a row of its own under its own name.
    EXPECT_EQ(list.getItems(), juce::StringArray({ "Out 1 + 2", "Out 3" }));
    list.flipEnablement(1); // both channels of a pair go together
    // Row 1 stands for channels 2 and 3, so 4 + 8 joins the 3 already set. Bit 3 is set as well,
    // although the device's last channel is number 2.
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(15));
}

TEST_F(AudioDeviceSelectorTest, ChoosingADeviceTakesItsDefaultChannelsAndNoDeviceDisablesTheTestTone)
{
    auto outOnly = stereo("Speakers");
    // Without inputs this device is left out of the input box, so "Box" has id 1 there but id 2 in
    // the output box. The entry "----" means no device and has id -1.
    outOnly.inputs.clear();
    manager.addType("Fake", { outOnly, stereo("Box") });
    manager.useType("Fake");
    manager.openDevice("Speakers", "");
    auto selector = makeSelector();
    auto& panel = *selector->getSettingsPanel();
    auto& output = *panel.getOutputDeviceBox();
    auto& input = *panel.getInputDeviceBox();
    EXPECT_EQ(itemTexts(output), juce::StringArray({ "Speakers", "Box", "----" }));
    EXPECT_EQ(itemTexts(input), juce::StringArray({ "Box", "----" }));
    EXPECT_TRUE(panel.getTestButton()->isEnabled());
    EXPECT_EQ(panel.getInputChannelList(), nullptr);

    // The synchronous notification opens the device before the call returns, so the setup can be
    // read at once; the panel's new channel list only follows with the pump.
    input.setSelectedId(1, juce::sendNotificationSync);
    auto setup = manager.getAudioDeviceSetup();
    EXPECT_EQ(setup.inputDeviceName, "Box");
    EXPECT_TRUE(setup.useDefaultInputChannels);
    EXPECT_EQ(setup.inputChannels, juce::BigInteger(3));
    pump(50);
    ASSERT_NE(panel.getInputChannelList(), nullptr);

    output.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_TRUE(manager.getAudioDeviceSetup().useDefaultOutputChannels);
    // A fake device takes its name from the output side, so this shows that the output changed as
    // well.
    EXPECT_EQ(manager.getCurrentAudioDevice()->getName(), "Box");
    EXPECT_EQ(output.getText(), "Box");

    // Both sides have to go: with either one still chosen the type would make a device for it.
    output.setSelectedId(-1, juce::sendNotificationSync);
    input.setSelectedId(-1, juce::sendNotificationSync);
    pump(50);
    EXPECT_EQ(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE(panel.getTestButton()->isEnabled());
    EXPECT_EQ(panel.getSampleRateBox(), nullptr);
    EXPECT_EQ(panel.getBufferSizeBox(), nullptr);
}

TEST_F(AudioDeviceSelectorTest, ADeviceThatDoesNotOpenIsReportedInABox)
{
    auto broken = stereo("Broken");
    // A text here makes each attempt to open the device fail with it.
    broken.openError = "the device is busy";
    manager.addType("Fake", { stereo("Box"), broken });
    manager.useType("Fake");
    manager.openDevice("Box", "Box");
    auto selector = makeSelector();
    auto& output = *selector->getSettingsPanel()->getOutputDeviceBox();

    // The real box opens without waiting for the user.
    output.setSelectedId(2, juce::sendNotificationSync);
    pump(50);
    EXPECT_EQ(openBoxes(), 1);
    EXPECT_NE(output.getText(), "Broken");

    juce::StringArray shown;
    // From here the message goes to this function instead of a window, at once and without
    // pumping.
    AudioDeviceSettingsPanel::setErrorBox([&](const juce::String& message) { shown.add(message); });
    // "Box" opens without a message and "Broken" gives one, so the single expected text checks
    // both choices.
    output.setSelectedId(1, juce::sendNotificationSync);
    output.setSelectedId(2, juce::sendNotificationSync);
    // The hook is static and holds a reference to a local; it is emptied before the local goes,
    // which also brings the real box back.
    AudioDeviceSettingsPanel::setErrorBox({});
    EXPECT_EQ(shown, juce::StringArray({ "Error when trying to open audio device!\n\nthe device is busy" }));
}

TEST_F(AudioDeviceSelectorTest, TheTypeBoxShowsWithTwoTypesAndSizeChangesReachTheListener)
{
    struct Sizes : AudioDeviceSelectorListener
    {
        void audioDeviceSelectorSizeChanged(AudioDeviceSelector*) override { ++told; }
        int told = 0;
    } listener;

    // Opened alone, this device shows no input channels, which leaves the panel room to grow
    // later.
    auto outOnly = stereo("Speakers");
    outOnly.inputs.clear();
    manager.addType("One", { outOnly, stereo("Box") });
    {
        // The first selector lives only in this block and is gone before the second type is added.
        manager.useType("One");
        auto selector = makeSelector();
        EXPECT_EQ(selector->getDeviceTypeBox(), nullptr);
        EXPECT_EQ(selector->getSettingsPanel()->getY(), 15);
        // The panel starts at 15 and 6 remain below it, so 21 in all. With the type box it starts
        // at 57, and the same 6 make 63.
        EXPECT_EQ(selector->getPreferredHeight(), selector->getSettingsPanel()->getHeight() + 21);
    }

    manager.addType("Two", { stereo("Other") });
    manager.openDevice("Speakers", "");
    auto selector = makeSelector();
    // Set after construction, so size changes while the selector is being built are not counted.
    selector->m_pListener = &listener;
    auto* panel = selector->getSettingsPanel();
    ASSERT_NE(selector->getDeviceTypeBox(), nullptr);
    EXPECT_EQ(selector->getDeviceTypeBox()->getText(), "One");
    EXPECT_EQ(panel->getY(), 57);
    EXPECT_EQ(selector->getPreferredHeight(), panel->getHeight() + 63);

    // A device with inputs brings the input channels: the panel grows.
    const int before = panel->getHeight();
    panel->getInputDeviceBox()->setSelectedId(1, juce::sendNotificationSync);
    pump(50);
    EXPECT_GT(panel->getHeight(), before);
    EXPECT_GT(listener.told, 0);

    selector->getDeviceTypeBox()->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(manager.getCurrentAudioDeviceType(), "Two");
    // Fetched again rather than through the earlier pointer, as the panel now has to show another
    // type's devices.
    ASSERT_NE(selector->getSettingsPanel(), nullptr);
    EXPECT_EQ(itemTexts(*selector->getSettingsPanel()->getOutputDeviceBox()),
              juce::StringArray({ "Other", "----" }));
}

TEST_F(AudioDeviceSelectorTest, WithoutMidiInputsTheListSaysSoInTwoRows)
{
    manager.addType("Fake", { stereo("Box") });
    manager.useType("Fake");
    // Built directly, because the fixture's helper switches the MIDI list off.
    AudioDeviceSelector selector(manager, 0, 2, 0, 2, true, false, false, false);
    selector.setSize(434, 500);
    // The MIDI inputs are the machine's real ones, which the fake manager does not replace, so the
    // empty list can be tested only where there are none.
    if (!juce::MidiInput::getAvailableDevices().isEmpty())
        GTEST_SKIP() << "this machine has MIDI inputs";
    auto* list = selector.getMidiInputList();
    ASSERT_NE(list, nullptr);
    // Two rows for the message and 2 pixels on top of them.
    EXPECT_EQ(list->getHeight(), 2 * list->getRowHeight() + 2);
}

TEST_F(AudioDeviceSelectorTest, TheMeterFollowsTheInputOnlyByMoreThanItsThreshold)
{
    manager.addType("Fake", { stereo("Box") });
    manager.useType("Fake");
    manager.openDevice("Box", "Box");
    auto selector = makeSelector();
    auto* meter = selector->getSettingsPanel()->getInputLevelMeter();
    ASSERT_NE(meter, nullptr);

    // The framework's meter takes peaks at once and decays slowly.
    manager.device()->process(0.5f);
    // Called by hand, so the test does not wait for the timer.
    meter->timerCallback();
    const double first = meter->getLevel();
    EXPECT_NEAR(first, 0.5, 1e-3);
    // A step of 0.004 is ignored and the meter keeps exactly its old value; the later 0.52 is 0.02
    // above it and is taken. The inputs only rise, so the slow decay can't disturb the comparison.
    manager.device()->process(0.504f);
    meter->timerCallback();
    EXPECT_EQ(meter->getLevel(), first);
    manager.device()->process(0.52f);
    meter->timerCallback();
    EXPECT_NEAR(meter->getLevel(), 0.52, 1e-3);
}
} // namespace
