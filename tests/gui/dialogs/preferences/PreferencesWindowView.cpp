// Writes pictures of the preferences window's content, one per page, for the
// views named first ("prefs-general", "prefs-recording", "prefs-online"; all
// without names) into the folder
// given last; the language comes from the environment as for the
// application. The settings start from the bundle's template.
#include "app/core/Preferences.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesPages.h"
#include "gui/dialogs/preferences/PreferencesWindow.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
struct View
{
    const char* name;
    int tab;
};
constexpr View kViews[] = { { "prefs-general", 0 }, { "prefs-recording", 2 }, { "prefs-online", 3 } };

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

bool picture(PreferencesWindow& window, const View& view, const juce::File& folder)
{
    auto& content = *window.getView();
    content.setTab(view.tab);
    pump(400);
    const auto image = content.createComponentSnapshot(content.getLocalBounds());
    const auto file = folder.getChildFile(juce::String(view.name) + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    const bool ok = out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << "\n";
    return ok && image.getWidth() == window.getWidth() && image.getHeight() == window.getHeight();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: preferences_window_view [view...] <folder>\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[argc - 1]);
    folder.createDirectory();
    juce::StringArray wanted;
    for (int i = 1; i < argc - 1; ++i)
        wanted.add(argv[i]);

    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    bool ok = true;
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        {
            PreferencesWindow window(makePreferencesPages());
            window.setVisible(true);
            for (const auto& view : kViews)
                if (wanted.isEmpty() || wanted.contains(view.name))
                    ok = picture(window, view, folder) && ok;
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Tumbra::TumbraOnlineAPI::deleteInstance();
    while (Preferences::sm_pInstance != nullptr)
        Preferences::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
