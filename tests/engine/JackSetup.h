#pragma once

#include "app/core/Preferences.h"
#include "engine/TUAudioDeviceManager.h"
#include "tests/engine/JackServer.h"

#include <memory>

namespace tumbra::test
{
// Saves a device setup for the running dummy server's system ports, as the
// preferences window would.
inline void saveJackDeviceSetup(int rate, int period, const char* inputName = "system")
{
    auto section = std::make_unique<juce::XmlElement>("AudioDevice");
    auto* setup = section->createNewChildElement("DEVICESETUP");
    setup->setAttribute("deviceType", "JACK");
    setup->setAttribute("audioOutputDeviceName", "system");
    setup->setAttribute("audioInputDeviceName", inputName);
    setup->setAttribute("audioDeviceRate", rate);
    setup->setAttribute("audioDeviceBufferSize", period);
    Preferences::sm_pInstance->ReplaceSection(section.release());
}

// The device manager over the saved setup, opened once under the tests' lock
// on JACK clients: a failed open is a finding.
inline CTUAudioDeviceManager* openJackDeviceManager()
{
    const JackClientLock clients;
    return CTUAudioDeviceManager::CreateInstance();
}

// The device manager closed, its client with it, under the same lock.
inline void closeJackDeviceManager()
{
    const JackClientLock clients;
    CTUAudioDeviceManager::DestroyInstance();
}
} // namespace tumbra::test
