#pragma once

#include "app/core/Preferences.h"
#include "engine/TUAudioDeviceManager.h"

#include <chrono>
#include <memory>
#include <thread>

namespace playertest
{
// The device manager opened on the default JACK server (the test's own) at
// that rate and period, playing through the processor. Another test's
// client opening on its own server at the same moment can make an open
// fail; a fresh attempt then succeeds. The device is null when it never
// opened.
inline CTUAudioDeviceManager* openJackDevice(CTUAudioProcessor* processor, int rate, int period)
{
    auto section = std::make_unique<juce::XmlElement>("AudioDevice");
    auto* setup = section->createNewChildElement("DEVICESETUP");
    setup->setAttribute("deviceType", "JACK");
    setup->setAttribute("audioOutputDeviceName", "system");
    setup->setAttribute("audioInputDeviceName", "system");
    setup->setAttribute("audioDeviceRate", rate);
    setup->setAttribute("audioDeviceBufferSize", period);
    Preferences::sm_pInstance->ReplaceSection(section.release());

    auto* manager = CTUAudioDeviceManager::CreateInstance();
    const auto device = [manager] { return manager->GetAudioDeviceManager()->getCurrentAudioDevice(); };
    for (int attempt = 0; attempt < 4 && device() == nullptr; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        manager->LoadState();
    }
    manager->SetProcessor(processor);
    return manager;
}
} // namespace playertest
