#pragma once

#include "app/core/Preferences.h"
#include "engine/TUAudioDeviceManager.h"

#include <chrono>
#include <memory>
#include <thread>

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

// The device manager over the saved setup. Another test's client opening on
// its own server at the same moment can make an open fail; a few fresh
// attempts then succeed.
inline CTUAudioDeviceManager* openJackDeviceManager(bool expectDevice = true)
{
    auto* manager = CTUAudioDeviceManager::CreateInstance();
    const auto device = [manager] { return manager->GetAudioDeviceManager()->getCurrentAudioDevice(); };
    for (int attempt = 0; expectDevice && device() == nullptr && attempt < 4; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        manager->LoadState();
    }
    return manager;
}
} // namespace tumbra::test
