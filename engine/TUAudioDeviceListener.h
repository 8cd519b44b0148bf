#pragma once

class CTUAudioDeviceManager;

// What the device manager tells the views. Every operation has an empty
// body. Called with the device lock held, on the thread of the event (the
// message thread, or the device's thread for start and stop).
class CTUAudioDeviceListener
{
public:
    virtual ~CTUAudioDeviceListener() = default;

    // Kept for its place in the interface; the manager never sends it.
    virtual void OnTUAudioDeviceExpPedalChanged(CTUAudioDeviceManager*, int, int) {}
    virtual void OnTUAudioDeviceAboutToStart(CTUAudioDeviceManager*, double /*rate*/, int /*bufferSize*/) {}
    virtual void OnTUAudioDeviceStopped(CTUAudioDeviceManager*) {}
    virtual void OnTUAudioDeviceConnected(CTUAudioDeviceManager*) {}
    virtual void OnTUAudioDeviceDisconnected(CTUAudioDeviceManager*) {}
    // value 0..127 and the raw reading it came from.
    virtual void OnTUAudioDeviceExPedalChanged(CTUAudioDeviceManager*, int /*value*/, unsigned /*raw*/) {}
    virtual void OnTUAudioDeviceExPedalCalibMinChanged(CTUAudioDeviceManager*, unsigned /*minimum*/) {}
    virtual void OnTUAudioDeviceExPedalCalibMaxChanged(CTUAudioDeviceManager*, unsigned /*maximum*/) {}
    virtual void OnTUAudioDeviceExPedalCalibPolarityChanged(CTUAudioDeviceManager*, bool /*polarity*/) {}
    // index 0..3
    virtual void OnTUAudioDeviceFootSwitchChanged(CTUAudioDeviceManager*, int /*index*/, bool /*on*/) {}
};
