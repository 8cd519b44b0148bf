#pragma once

// What the device manager needs of the application shell and its dialogs:
// the question that sends the user to choose a device, and the preferences
// window. The shell implements it and gives it to the manager once both
// exist; without it the manager asks nothing.
class CTUAudioDeviceHost
{
public:
    virtual ~CTUAudioDeviceHost() = default;

    // The yes/no question "DeviceAlertTitle" / "DeviceAlertMsg"; true for yes.
    virtual bool alertAudioDeviceSelect() = 0;
    virtual bool isPreferencesWindowShown() = 0;
    virtual void setPreferencesWindowShown(bool shown) = 0;
    // Selects a preferences tab (0 General, 1 Hardware, 2 Recording, 3 Online).
    virtual void setPreferencesTab(int tab) = 0;
};
