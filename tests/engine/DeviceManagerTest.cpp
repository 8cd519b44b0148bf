/*
 * Drives the audio device manager without hardware: the tests hand it raw pedal readings, switch
 * bits and connection callbacks as a device would, then compare the text log kept by a listener.
 * One fixture runs the manager over loaded preferences alone, the other over the whole engine so
 * that a switch can reach the current guitar program. The choice of driver is tested apart, on
 * temporary folders that stand for installed drivers and attached USB devices.
 */
#include "EngineFixture.h"

#include "tests/platform/usb/UsbFixture.h"

#include "app/core/Preferences.h"
#include "engine/TUAudioDeviceManager.h"
#include "foundation/Version.h"
#include "platform/usb/TUCheckUSBDescriptor.h"
#include "tests/support/TestSupport.h"

#include <juce_events/juce_events.h>

namespace
{
// Each callback becomes one line of text, so a single comparison of log checks which events came,
// their values, their order and that nothing else was sent.
struct DeviceEvents : CTUAudioDeviceListener
{
    void OnTUAudioDeviceConnected(CTUAudioDeviceManager*) override { log.push_back("connected"); }
    void OnTUAudioDeviceDisconnected(CTUAudioDeviceManager*) override { log.push_back("disconnected"); }
    void OnTUAudioDeviceExPedalChanged(CTUAudioDeviceManager*, int value, unsigned raw) override
    {
        log.push_back("pedal " + std::to_string(value) + " " + std::to_string(raw));
    }
    void OnTUAudioDeviceExPedalCalibMinChanged(CTUAudioDeviceManager*, unsigned v) override
    {
        log.push_back("min " + std::to_string(v));
    }
    void OnTUAudioDeviceExPedalCalibMaxChanged(CTUAudioDeviceManager*, unsigned v) override
    {
        log.push_back("max " + std::to_string(v));
    }
    void OnTUAudioDeviceExPedalCalibPolarityChanged(CTUAudioDeviceManager*, bool v) override
    {
        log.push_back(std::string("polarity ") + (v ? "1" : "0"));
    }
    void OnTUAudioDeviceFootSwitchChanged(CTUAudioDeviceManager*, int index, bool on) override
    {
        log.push_back("switch " + std::to_string(index) + (on ? " on" : " off"));
    }

    std::vector<std::string> log;
};

struct Host : CTUAudioDeviceHost
{
    bool alertAudioDeviceSelect() override
    {
        ++questions;
        return answer;
    }
    bool isPreferencesWindowShown() override { return shown; }
    void setPreferencesWindowShown(bool s) override { shown = s; }
    void setPreferencesTab(int t) override { tab = t; }

    bool answer = true;
    int questions = 0;
    bool shown = false;
    int tab = -1;
};

// A device manager with no saved device, over a loaded preferences store.
class DeviceManager : public testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences are loaded before the manager exists and destroyed after it, because the
        // manager reads and writes its calibration there.
        Preferences::CreateInstance()->Load();
        manager = CGRVSingleton<CTUAudioDeviceManager>::CreateInstance();
        manager->AddListener(&events);
    }

    void TearDown() override
    {
        manager->RemoveListener(&events);
        CGRVSingleton<CTUAudioDeviceManager>::DestroyInstance();
        Preferences::DestroyInstance();
    }

    // Drops the events that the three setters raise, so that a test sees just the pedal event of
    // the reading that follows.
    void calibrate(int minimum, int maximum, bool polarity)
    {
        manager->SetExPedalCalibrationMinValue(minimum);
        manager->SetExPedalCalibrationMaxValue(maximum);
        manager->SetExPedalCalibrationPolarity(polarity);
        events.log.clear();
    }

    // gtest constructs the fixture before SetUp and destroys it after TearDown, so JUCE's message
    // manager is there for the manager's whole life.
    juce::ScopedJuceInitialiser_GUI juce;
    CTUAudioDeviceManager* manager = nullptr;
    DeviceEvents events;
};
} // namespace

TEST_F(DeviceManager, PedalReadingsMapThroughTheCalibration)
{
    EXPECT_TRUE(manager->IsPlatformDevicePath()) << "no driver folders here";
    EXPECT_EQ(manager->GetExPedalCalibrationMinValue(), 10);
    EXPECT_EQ(manager->GetExPedalCalibrationMaxValue(), 255);
    EXPECT_TRUE(manager->GetExPedalCalibrationPolarity());

    struct Case
    {
        int minimum, maximum;
        bool polarity;
        unsigned raw;
        int value;
    };
    // From 200 down to 20 the travel is 180 and raw 110 lies 90 along it: 127 * 90 / 180 = 63.5,
    // expected as 64. From 10 to 255, raw 132 gives 127 * 122 / 245 = 63.2, expected as 63.
    // Readings beyond the ends, such as 3 and 4000, are held at 0 and 127.
    const Case cases[] = {
        { 200, 20, false, 200, 0 }, { 200, 20, false, 20, 127 }, { 200, 20, false, 110, 64 },
        { 10, 255, true, 10, 0 },   { 10, 255, true, 3, 0 },     { 10, 255, true, 255, 127 },
        { 10, 255, true, 4000, 127 }, { 10, 255, true, 132, 63 },
        { 11, 10, true, 50, 0 }, // ends one apart the wrong way round: no travel, no division by zero
    };
    for (const Case& c : cases)
    {
        calibrate(c.minimum, c.maximum, c.polarity);
        manager->OnTUAudioIODeviceRawI2c(manager->GetInterfaceState(), 0, c.raw);
        EXPECT_EQ(manager->GetExpPedalValue(), c.value) << c.minimum << "/" << c.maximum << " raw " << c.raw;
        // Raw 10 and then 3 both give 0, yet each must notify: a new raw reading counts as a
        // change even when the mapped value stays.
        EXPECT_EQ(events.log, (std::vector<std::string> { "pedal " + std::to_string(c.value) + " " + std::to_string(c.raw) }));
    }
    events.log.clear();
    manager->OnTUAudioIODeviceRawI2c(manager->GetInterfaceState(), 0, 50);
    EXPECT_TRUE(events.log.empty()) << "the same reading again changes nothing";
}

TEST_F(DeviceManager, CalibrationChangesNotifyOnceAndRoundTripThroughThePreferences)
{
    // 255 is the maximum already in force, so this call must leave no event; the second polarity
    // call below is silent for the same reason.
    manager->SetExPedalCalibrationMaxValue(255);
    manager->SetExPedalCalibrationMinValue(30);
    manager->SetExPedalCalibrationMaxValue(200);
    manager->SetExPedalCalibrationPolarity(false);
    manager->SetExPedalCalibrationPolarity(false);
    EXPECT_EQ(events.log, (std::vector<std::string> { "min 30", "max 200", "polarity 0" }));

    manager->SaveCalibSettingsToPrefs();
    Preferences& prefs = *Preferences::sm_pInstance;
    EXPECT_EQ(prefs.GetIntAttribute("Calibration", "Settings", "Polarity", -1), 0);
    // Changing one stored value after the save shows that the load reads the store: the manager
    // itself still holds 30, so 40 can only come from there.
    prefs.SetAttribute("Calibration", "Settings", "Min", 40);
    manager->LoadCalibSettingsFromPrefs();
    EXPECT_EQ(manager->GetExPedalCalibrationMinValue(), 40);
    EXPECT_EQ(manager->GetExPedalCalibrationMaxValue(), 200);
    EXPECT_FALSE(manager->GetExPedalCalibrationPolarity());
}

TEST_F(DeviceManager, WithoutADeviceTheQuestionLeadsToTheHardwareTab)
{
    EXPECT_FALSE(manager->checkAudioDeviceSelected(true)) << "no host: nothing is asked";
    Host host;
    manager->SetHost(&host);

    host.answer = false;
    EXPECT_FALSE(manager->checkAudioDeviceSelected(true));
    EXPECT_EQ(host.questions, 1);
    EXPECT_FALSE(host.shown);
    EXPECT_FALSE(manager->checkAudioDeviceSelected(true));
    EXPECT_EQ(host.questions, 1) << "asked at most once a run when asked to";

    // Passing false asks again in spite of the earlier question. Agreeing opens the preferences
    // window, but the result stays false because there is still no device.
    host.answer = true;
    EXPECT_FALSE(manager->checkAudioDeviceSelected(false));
    EXPECT_EQ(host.questions, 2);
    EXPECT_TRUE(host.shown);
    EXPECT_EQ(host.tab, 1);
    // The host is local to this test while the manager lives until TearDown, so the pointer is
    // taken back before it dangles.
    manager->SetHost(nullptr);
}

TEST_F(DeviceManager, ConnectionNotifiesAndRecordsTheDriverVersion)
{
    // The high 16 bits are the major number, the low 16 the minor in decimal with at least two
    // digits: 0x00010005 pads 5 to 05, 0x0002000C gives 12, and 0x00030064 keeps all three digits
    // of 100.
    const std::pair<unsigned, const char*> versions[] = { { 0x00010005, "1.05" }, { 0x0002000C, "2.12" },
                                                          { 0x00030064, "3.100" } };
    for (const auto& [word, text] : versions)
        EXPECT_EQ(CTUAudioDeviceManager::DriverVersionText(word), text);

    CVersion* store = CVersion::CreateInstance();
    store->createFile("NORB", "TestVersions");
    store->Load();
    CTUAudioIODevice* state = manager->GetInterfaceState();
    state->SetDriverVersion(0x00010005);
    manager->OnTUAudioIODeviceConnected(state);
    manager->OnTUAudioIODeviceDisconnected(state);
    EXPECT_EQ(events.log, (std::vector<std::string> { "connected", "disconnected" }));
    EXPECT_EQ(store->GetStringAttribute("TumbraUSBDriver", {}), "1.05");
    EXPECT_FALSE(manager->IsTumbraMonitorConnected()) << "the state holder is not connected";
    CVersion::DestroyInstance();
}

TEST(DeviceDriverChoice, TheOwnDriverOnlyWithItsFolderAndTheInterfaceAttached)
{
    tumbra::test::TempFolder extensions;
    tumbra::test::TempFolder devices;
    // The devices folder is a static setting that outlives this test, so the last line puts the
    // system path back. The checks between are EXPECT, which carry on after a failure, so that
    // line is still reached.
    CTUCheckUSBDescriptor::SetDevicesFolder(devices.path().toStdString());
    tumbra::test::UsbDescriptors eightAudio;
    eightAudio.extraStreaming = 1;
    tumbra::test::writeUsbDevice(devices.path().toStdString(), "1-1", "5c1d", "0300", eightAudio.bytes());

    EXPECT_EQ(Tumbra::DeviceDriverSelector::preferDriverType(extensions.file()), 2) << "no folders";
    extensions.child(Tumbra::DeviceDriverSelector::kOwnDriverFolder).createDirectory();
    EXPECT_EQ(Tumbra::DeviceDriverSelector::preferDriverType(extensions.file()), 2) << "not the interface";
    // The same device name is written again with default descriptors, the one change between the
    // answers 2 and 1.
    tumbra::test::writeUsbDevice(devices.path().toStdString(), "1-1", "5c1d", "0300",
                                 tumbra::test::UsbDescriptors {}.bytes());
    EXPECT_EQ(Tumbra::DeviceDriverSelector::preferDriverType(extensions.file()), 1);
    extensions.child(Tumbra::DeviceDriverSelector::kPlatformDriverFolder).createDirectory();
    EXPECT_EQ(Tumbra::DeviceDriverSelector::preferDriverType(extensions.file()), 2);
    CTUCheckUSBDescriptor::SetDevicesFolder("/sys/bus/usb/devices");
}

// The switch handling with the real effect manager: foot switch 0 switches
// pedal 1 on and off.
class DeviceSwitches : public EngineFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it sets effects, which is used below. TearDown runs the
        // other way round, so the device manager is gone before the effect manager whose switches
        // it toggles.
        EngineFixture::SetUp();
        manager = CGRVSingleton<CTUAudioDeviceManager>::CreateInstance();
        manager->AddListener(&events);
        effects->SetFootSWAssignment(1);
        effects->SetFootSWTarget(0, 2);
    }
    void TearDown() override
    {
        manager->RemoveListener(&events);
        CGRVSingleton<CTUAudioDeviceManager>::DestroyInstance();
        EngineFixture::TearDown();
    }

    int footSwitch0() const { return effects->GetCurrentGuitarProgram()->m_aFootSW[0].m_iState; }

    juce::ScopedJuceInitialiser_GUI juce;
    CTUAudioDeviceManager* manager = nullptr;
    DeviceEvents events;
};

TEST_F(DeviceSwitches, SwitchBitsToggleTheFootSwitchesAndNotifyEachChange)
{
    CTUAudioIODevice* state = manager->GetInterfaceState();
    const int initial = footSwitch0();

    // 3 sets bits 0 and 1. Had it been stored, the step to 1 would read as bit 1 released, not as
    // bit 0 pressed.
    manager->OnTUAudioIODeviceRawGpio(state, 3);
    EXPECT_TRUE(events.log.empty()) << "both foot switches at once is ignored";
    EXPECT_EQ(footSwitch0(), initial);

    manager->OnTUAudioIODeviceRawGpio(state, 1);
    EXPECT_EQ(events.log, (std::vector<std::string> { "switch 0 on" })) << "0 to 3 was not kept";
    EXPECT_NE(footSwitch0(), initial);

    manager->OnTUAudioIODeviceRawGpio(state, 0);
    EXPECT_EQ(footSwitch0(), initial) << "the release toggles again";
    // Repeating 0 changes no bit. 4 raises bit 2, and 6 adds bit 1 while bit 2 stays up, so each
    // of these gives one event.
    manager->OnTUAudioIODeviceRawGpio(state, 0);
    manager->OnTUAudioIODeviceRawGpio(state, 4);
    manager->OnTUAudioIODeviceRawGpio(state, 6);
    EXPECT_EQ(events.log, (std::vector<std::string> { "switch 0 on", "switch 0 off", "switch 2 on", "switch 1 on" }));
    EXPECT_EQ(footSwitch0(), initial) << "bits 1 to 3 leave switch 0 alone";
}
