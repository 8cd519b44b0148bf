// The device selector on a real device: a dummy JACK server of the test's
// own, through JUCE's JACK device type.
#include "gui/dialogs/preferences/AudioDeviceSelector.h"
#include "gui/dialogs/preferences/AudioDeviceSettingsPanel.h"

#include "tests/engine/JackServer.h"
#include "tests/gui/dialogs/preferences/PageFixture.h"
#include "tests/support/GuiWait.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class JackOnly : public juce::AudioDeviceManager
{
public:
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        types.add(juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    }
};

class AudioDeviceJackTest : public preferencestest::PageTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << server->failure();
        // One open, the first: a failed one is a finding.
        const tumbra::test::JackClientLock clients;
        manager.initialise(2, 2, nullptr, false);
        manager.setCurrentAudioDeviceType("JACK", true);
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = "system";
        setup.inputDeviceName = "system";
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        manager.getAvailableDeviceTypes()[0]->scanForDevices();
        ASSERT_EQ(manager.setAudioDeviceSetup(setup, true), "");
        ASSERT_NE(manager.getCurrentAudioDevice(), nullptr);
        selector = std::make_unique<AudioDeviceSelector>(manager, 0, 2, 0, 2, false, false, false, false);
        selector->setSize(434, 400);
        // The device's news, posted while it opened, is in the selector.
        ASSERT_TRUE(tumbra::test::pumpUntilPostedAreDelivered());
    }

    void TearDown() override
    {
        selector.reset();
        const tumbra::test::JackClientLock clients;
        manager.closeAudioDevice();
    }

    AudioDeviceSettingsPanel& panel() { return *selector->getSettingsPanel(); }

    std::unique_ptr<tumbra::test::JackServer> server = std::make_unique<tumbra::test::JackServer>(48000, 256);
    JackOnly manager;
    std::unique_ptr<AudioDeviceSelector> selector;
};

TEST_F(AudioDeviceJackTest, TheServersPortsAreListedAndAToggleSwitchesAChannel)
{
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE(panel().getOutputChannelList(), nullptr);
    ASSERT_NE(panel().getInputChannelList(), nullptr);
    EXPECT_EQ(panel().getOutputChannelList()->getItems(), device->getOutputChannelNames());
    EXPECT_EQ(panel().getInputChannelList()->getItems(), device->getInputChannelNames());
    EXPECT_EQ(device->getOutputChannelNames().size(), 2);
    EXPECT_EQ(panel().getOutputDeviceBox()->getText(), "system");
    EXPECT_EQ(panel().getSampleRateBox()->getText(), "48000 Hz");
    EXPECT_EQ(panel().getBufferSizeBox()->getText(), "256 samples (5.3 ms)");
    EXPECT_TRUE(panel().getTestButton()->isEnabled());

    auto& outputs = *panel().getOutputChannelList();
    ASSERT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(3));
    outputs.listBoxItemClicked(1, mouse(outputs, 5, 5));
    EXPECT_EQ(manager.getAudioDeviceSetup().outputChannels, juce::BigInteger(1));
    EXPECT_EQ(manager.getCurrentAudioDevice()->getActiveOutputChannels(), juce::BigInteger(1));
}

TEST_F(AudioDeviceJackTest, ADeviceThatCannotOpenIsReportedInTheWarningBox)
{
    // Without its server the device can no longer open. The open client
    // hears of the shutdown on a thread of its own first, and closes.
    auto* device = manager.getCurrentAudioDevice();
    server.reset();
    ASSERT_TRUE(tumbra::test::pumpUntil([device] { return !device->isOpen(); }));
    auto& output = *panel().getOutputDeviceBox();

    // The box opens without waiting for the user.
    output.setSelectedId(-1, juce::sendNotificationSync);
    // The device's open and close are over; what they posted, a warning it
    // brings with it included, has come once a message posted now has.
    ASSERT_TRUE(tumbra::test::pumpUntilPostedAreDelivered());
    int boxes = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
        {
            ++boxes;
            box->exitModalState(0);
        }
    EXPECT_EQ(boxes, 1);
    // The boxes then show that no device is open.
    EXPECT_EQ(manager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(output.getSelectedId(), -1);
    EXPECT_EQ(panel().getSampleRateBox(), nullptr);

    juce::StringArray shown;
    AudioDeviceSettingsPanel::setErrorBox([&](const juce::String& message) { shown.add(message); });
    output.setSelectedId(1, juce::sendNotificationSync);
    AudioDeviceSettingsPanel::setErrorBox({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Error when trying to open audio device!\n\n")) << shown[0];
    EXPECT_GT(shown[0].length(), 42);
    // The dismissed box is deleted by then.
    ASSERT_TRUE(tumbra::test::pumpUntilPostedAreDelivered());
}
} // namespace
