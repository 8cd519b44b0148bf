#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class CTUAudioIODevice;

// What the USB interface reports: connection, its raw foot-switch bits and
// its raw expression-pedal readings. The device manager implements it.
class CTUAudioIODeviceListener
{
public:
    virtual ~CTUAudioIODeviceListener() = default;

    virtual void OnTUAudioIODeviceConnected(CTUAudioIODevice* device) = 0;
    virtual void OnTUAudioIODeviceDisconnected(CTUAudioIODevice* device) = 0;
    virtual void OnTUAudioIODeviceRawGpio(CTUAudioIODevice* device, unsigned switchBits) = 0;
    virtual void OnTUAudioIODeviceRawI2c(CTUAudioIODevice* device, int channel, unsigned rawPedal) = 0;
};

// The state of the USB interface as its event source last reported it. No
// source exists on this platform yet, so it stays disconnected unless one is
// attached (tests drive the listener directly).
class CTUAudioIODevice
{
public:
    explicit CTUAudioIODevice(const juce::String& name) : m_sName(name) {}

    const juce::String& GetName() const noexcept { return m_sName; }
    void SetListener(CTUAudioIODeviceListener* listener) noexcept { m_pListener = listener; }
    CTUAudioIODeviceListener* GetListener() const noexcept { return m_pListener; }

    bool IsConnected() const noexcept { return m_bConnected.load(); }
    void SetConnected(bool connected) noexcept { m_bConnected.store(connected); }
    unsigned GetInputChannelMask() const noexcept { return m_uInputMask.load(); }
    unsigned GetOutputChannelMask() const noexcept { return m_uOutputMask.load(); }
    void SetChannelMasks(unsigned input, unsigned output) noexcept
    {
        m_uInputMask.store(input);
        m_uOutputMask.store(output);
    }
    // Major version in the upper 16 bits, minor in the lower; 0 when unknown.
    unsigned GetDriverVersion() const noexcept { return m_uDriverVersion.load(); }
    void SetDriverVersion(unsigned version) noexcept { m_uDriverVersion.store(version); }

private:
    juce::String m_sName;
    CTUAudioIODeviceListener* m_pListener = nullptr;
    std::atomic<bool> m_bConnected { false };
    std::atomic<unsigned> m_uInputMask { 0 };
    std::atomic<unsigned> m_uOutputMask { 0 };
    std::atomic<unsigned> m_uDriverVersion { 0 };
};
