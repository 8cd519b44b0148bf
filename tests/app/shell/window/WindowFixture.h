#pragma once

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"

#include <gtest/gtest.h>

namespace shelltest
{
// Records the events fired at it.
class RecordingDispatcher : public Tumbra::TaskDispatcher
{
public:
    void pushNotifyStateUpdated(const juce::String& event) override { events.add(event); }
    void pushNotifyStateUpdated(int id) override { events.add(getNameFromId(id)); }
    juce::StringArray events;
};

// The bundle's resources, loaded preferences, the command and GUI managers
// and the fake windows, for a test on the display.
class WindowFixture : public testing::Test
{
protected:
    WindowFixture()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        CommandManager::CreateInstance();
        gui = GuiManager::CreateInstance();
    }

    ~WindowFixture() override
    {
        GuiManager::DestroyInstance();
        CommandManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    juce::ScopedJuceInitialiser_GUI juce;
    ScopedPreferences preferences;
    FakeWindows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsDoor { Tumbra::ShellNeighbours::windows, &windows };
    GuiManager* gui = nullptr;
};
} // namespace shelltest
