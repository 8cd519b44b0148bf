#pragma once

#include "engine/TUAudioDeviceHost.h"
#include "engine/TUAudioDeviceListener.h"
#include "engine/TUAudioIODevice.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

class CTUAudioProcessor;

namespace Tumbra
{
// Which driver path the application takes: 1 the interface's own driver, 2
// the platform's devices. The own driver is chosen only when its driver
// folder exists (and the other one does not) and the interface is attached.
class DeviceDriverSelector
{
public:
    static constexpr const char* kExtensionsFolder = "/System/Library/Extensions";
    static constexpr const char* kPlatformDriverFolder = "CEntranceUSBAudioTumbra.kext";
    static constexpr const char* kOwnDriverFolder = "TumbraUSBDriver.kext";

    static int preferDriverType(const juce::File& extensions = juce::File(kExtensionsFolder));
};
} // namespace Tumbra

// Owns the audio device. On the platform-device path it runs a JUCE device
// manager (ALSA or JACK here), restores the saved device setup and runs the
// audio processor inside the device callback under its own device lock. It
// keeps the expression-pedal calibration, turns the interface's raw pedal
// and switch readings into effect-manager calls and saves its state to the
// preferences.
//
// Locks. The device lock guards every field and is held for the whole audio
// callback and for every configuration call on the processor. JUCE holds its
// own callback lock while it calls us, so every call that stops or starts the
// JUCE device (initialise, setAudioDeviceSetup, closeAudioDevice,
// restartLastAudioDevice, removeAudioCallback) is made without the device
// lock, or the two threads would wait on each other.
class CTUAudioDeviceManager : public CGRVSingleton<CTUAudioDeviceManager>,
                              public CGRVListenerOwner<CTUAudioDeviceListener>,
                              public juce::AudioIODeviceCallback,
                              public CTUAudioIODeviceListener,
                              public juce::MessageListener
{
public:
    static constexpr int kConnectedMessage = 87301;
    static constexpr const char* kInterfaceName = "Tumbra";
    // A device setup of another platform's emulation layer that never opens here.
    static constexpr const char* kUnusableDeviceName = "ASIO DirectX Full Duplex Driver";

    ~CTUAudioDeviceManager() override;

    // The device lock.
    juce::CriticalSection* ObtainCriticalSection() override;

    virtual void audioDeviceIOCallback(const float* const* input, int numInputs, float* const* output,
                                       int numOutputs, int frames);
    void audioDeviceIOCallbackWithContext(const float* const* input, int numInputs, float* const* output,
                                          int numOutputs, int frames,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    void OnTUAudioIODeviceConnected(CTUAudioIODevice* device) override;
    void OnTUAudioIODeviceDisconnected(CTUAudioIODevice* device) override;
    void OnTUAudioIODeviceRawGpio(CTUAudioIODevice* device, unsigned switchBits) override;
    void OnTUAudioIODeviceRawI2c(CTUAudioIODevice* device, int channel, unsigned rawPedal) override;

    void handleMessage(const juce::Message& message) override;

    // Configures the processor for the current device and makes it the
    // callback's; null stops processing.
    void SetProcessor(CTUAudioProcessor* processor);
    void SetHost(CTUAudioDeviceHost* host);

    // True when a device is open. Otherwise, at most once per run when
    // askOnce is set, asks the user to choose one and opens the preferences'
    // Hardware tab on yes; false then.
    bool checkAudioDeviceSelected(bool askOnce);
    // Closes and reopens the device.
    void panic();
    bool IsTumbraMonitorConnected();

    void SetExPedalCalibrationMinValue(int minimum);
    void SetExPedalCalibrationMaxValue(int maximum);
    void SetExPedalCalibrationPolarity(bool polarity);
    int GetExPedalCalibrationMinValue();
    int GetExPedalCalibrationMaxValue();
    bool GetExPedalCalibrationPolarity();
    int GetExpPedalValue();

    void LoadState();
    void SaveState();
    void LoadCalibSettingsFromPrefs();
    void SaveCalibSettingsToPrefs();

    // The own-driver path's buffer choice: nothing to set on this platform.
    void SetAudioBufferSize(int) {}
    void StartAudioIfConnected() {}
    juce::Array<int> GetAvailableBufferSizes() const { return {}; }

    bool IsPlatformDevicePath() const noexcept { return m_bPlatformPath; }
    // The JUCE device manager (the device selector and diagnostics use it);
    // null on the own-driver path.
    juce::AudioDeviceManager* GetAudioDeviceManager() const noexcept { return m_pJuceManager.get(); }
    CTUAudioIODevice* GetInterfaceState() const noexcept { return m_pInterface.get(); }
    int GetBufferSize();
    double GetSampleRate();

    // "major.minor" of a driver version word, the minor with two digits.
    static juce::String DriverVersionText(unsigned version);

private:
    friend class CGRVSingleton<CTUAudioDeviceManager>;
    CTUAudioDeviceManager();

    template <typename Call>
    void Notify(Call&& call);
    // Stores a calibration value and tells the listeners, unless it is the
    // stored one already.
    template <typename Value, typename Send>
    void ChangeCalibration(Value& field, Value value, Send&& send);
    void ConfigureProcessor();
    // True when a device type offers the interface for output and input.
    bool IsInterfaceListed();

    juce::CriticalSection m_mDevice;
    std::unique_ptr<juce::AudioDeviceManager> m_pJuceManager;
    std::unique_ptr<CTUAudioIODevice> m_pInterface;
    CTUAudioProcessor* m_pProcessor = nullptr;
    CTUAudioDeviceHost* m_pHost = nullptr;
    int m_iBufferSize = 256;
    double m_dSampleRate = 44100.0;
    unsigned m_uSwitchBits = 0;
    int m_iPedalValue = 0;
    unsigned m_uRawPedal = 0;
    int m_iCalibMin = 10;
    int m_iCalibMax = 255;
    bool m_bPolarity = true;
    bool m_bPlatformPath = true;
    bool m_bAlertShown = false;
};
