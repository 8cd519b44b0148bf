#include "gui/dialogs/preferences/PreferencesPages.h"

#include "gui/dialogs/preferences/PreferencesGeneral.h"
#include "gui/dialogs/preferences/PreferencesRecording.h"
#include "gui/dialogs/preferences/PreferencesTumbraOnline.h"
#include "gui/library/online/TumbraOnlineAPI.h"

PreferencesView::PageFactory makePreferencesPages()
{
    return [](int tab) -> std::unique_ptr<juce::Component> {
        if (tab == 0)
            return std::make_unique<Tumbra::PreferencesGeneral>();
        if (tab == 2)
            return std::make_unique<PreferencesRecording>();
        if (tab == 3)
            return std::make_unique<PreferencesTumbraOnline>(Tumbra::TumbraOnlineAPI::getInstance()->getUser());
        return nullptr;
    };
}
