#pragma once

#include "gui/dialogs/preferences/PreferencesView.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

class CTUEffectManager;

// The pages the preferences window shows, one per tab, over the running
// managers. A tab whose page cannot be made shows an empty page.
PreferencesView::PageFactory makePreferencesPages();

// The Hardware tab's page: the device selector and microphone controls on
// the platform-device path (over that path's JUCE device manager), the
// response slider on the interface's own driver path. Null when the
// platform-device path lacks either manager.
std::unique_ptr<juce::Component> makeHardwarePage(bool platformDevicePath, juce::AudioDeviceManager* devices,
                                                  CTUEffectManager* effects);
