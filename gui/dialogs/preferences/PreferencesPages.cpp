/*
 * Chooses and creates the page for each preferences tab. The factory captures nothing and looks
 * the managers up when a tab is requested, so it can be made before they exist. A null result
 * stands for a page that cannot be made.
 */
#include "gui/dialogs/preferences/PreferencesPages.h"

#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioDeviceManager.h"
#include "gui/dialogs/preferences/PreferencesGeneral.h"
#include "gui/dialogs/preferences/PreferencesHardware.h"
#include "gui/dialogs/preferences/PreferencesRecording.h"
#include "gui/dialogs/preferences/PreferencesTumbraOnline.h"
#include "gui/library/online/TumbraOnlineAPI.h"

std::unique_ptr<juce::Component> makeHardwarePage(bool platformDevicePath, juce::AudioDeviceManager* devices,
                                                  CTUEffectManager* effects)
{
    // This page finds the device manager by itself, so both pointers may be null here.
    if (!platformDevicePath)
        return std::make_unique<PreferencesHardwareEgosys>();
    if (devices == nullptr || effects == nullptr)
        return nullptr;
    return std::make_unique<PreferencesHardware>(*devices, *effects);
}

PreferencesView::PageFactory makePreferencesPages()
{
    return [](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == 0)
            return std::make_unique<Tumbra::PreferencesGeneral>();
        if (tab == PreferencesView::kHardwareTab)
        {
            // The driver path is fixed for the run, so the page is chosen once.
            auto* device = CTUAudioDeviceManager::sm_pInstance;
            // Checked first because the path is asked of the device manager itself.
            if (device == nullptr)
                return nullptr;
            return makeHardwarePage(device->IsPlatformDevicePath(), device->GetAudioDeviceManager(),
                                    CTUEffectManager::sm_pInstance);
        }
        if (tab == 2)
            return std::make_unique<PreferencesRecording>();
        if (tab == 3)
            return std::make_unique<PreferencesTumbraOnline>(Tumbra::TumbraOnlineAPI::getInstance()->getUser());
        // Reached for a tab number that has no page.
        return nullptr;
    };
}
