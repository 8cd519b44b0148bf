#include "gui/dialogs/preferences/PreferencesPages.h"

#include "gui/dialogs/preferences/PreferencesGeneral.h"
#include "gui/dialogs/preferences/PreferencesRecording.h"

PreferencesView::PageFactory makePreferencesPages()
{
    return [](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == 0)
            return std::make_unique<Tumbra::PreferencesGeneral>();
        if (tab == 2)
            return std::make_unique<PreferencesRecording>();
        return nullptr;
    };
}
