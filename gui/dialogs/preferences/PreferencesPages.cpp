#include "gui/dialogs/preferences/PreferencesPages.h"

#include "gui/dialogs/preferences/PreferencesRecording.h"

PreferencesView::PageFactory makePreferencesPages()
{
    return [](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == 2)
            return std::make_unique<PreferencesRecording>();
        return nullptr;
    };
}
