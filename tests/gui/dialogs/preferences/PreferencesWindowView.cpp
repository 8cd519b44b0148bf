// Writes pictures of the preferences window's content, one per page, for the
// views named first ("prefs-general", "prefs-hardware", "prefs-recording",
// "prefs-online", "prefs-driver"; all without names) into the folder given
// last; the language comes from the environment as for the application. The
// settings start from the bundle's template. The Hardware page runs on a
// dummy JACK server of its own with the real effect manager; the own
// driver's page, which this platform never shows, is given eight buffer
// sizes so that its slider can be seen at work.
#include "app/core/Preferences.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/preferences/PreferencesHardware.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesPages.h"
#include "gui/dialogs/preferences/PreferencesWindow.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/engine/JackServer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Ties a command-line name to the tab it shows. The name also becomes the picture's file name, so
// "prefs-online" ends up as prefs-online.png.
struct View
{
    const char* name;
    int tab;
};
// prefs-hardware and prefs-driver share tab 1; pagesFor tells them apart by name and fills that
// tab with a different page.
constexpr View kViews[] = { { "prefs-general", 0 },   { "prefs-hardware", 1 }, { "prefs-recording", 2 },
                            { "prefs-online", 3 },    { "prefs-driver", 1 } };

// The platform-device path over the dummy server's system ports.
struct JackDevices
{
    // If the server is not running this returns early and open stays false, which main checks
    // before it builds a window.
    JackDevices()
    {
        if (!server.isRunning())
        {
            std::cerr << server.failure() << "\n";
            return;
        }
        devices.initialise(2, 2, nullptr, false);
        devices.setCurrentAudioDeviceType("JACK", true);
        auto setup = devices.getAudioDeviceSetup();
        setup.outputDeviceName = setup.inputDeviceName = "system";
        setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
        const tumbra::test::JackClientLock clients;
        // setAudioDeviceSetup returns an error text, so an empty string means the device opened.
        open = devices.setAudioDeviceSetup(setup, true).isEmpty();
    }
    ~JackDevices()
    {
        // The destructor's body runs before any member is destroyed, so the device is closed while
        // the server still exists.
        const tumbra::test::JackClientLock clients;
        devices.closeAudioDevice();
    }

    // Declared before devices, and so destroyed after it.
    tumbra::test::JackServer server { 48000, 256 };
    juce::AudioDeviceManager devices;
    bool open = false;
};

// The returned factory keeps the driver flag and the raw devices pointer, not the view. The device
// manager must therefore outlive every page the factory makes.
PreferencesView::PageFactory pagesFor(const View& view, juce::AudioDeviceManager* devices)
{
    const bool driver = juce::String(view.name) == "prefs-driver";
    return [driver, devices](int tab) -> std::unique_ptr<juce::Component> {
        if (tab != PreferencesView::kHardwareTab)
            return makePreferencesPages()(tab);
        if (driver)
            return std::make_unique<PreferencesHardwareEgosys>(
                [] { return juce::Array<int>({ 32, 64, 128, 256, 512, 1024, 2048, 4096 }); }, [](int) {});
        // The effect manager's instance is read when the page is made, not when the factory is, so
        // it has to exist by then.
        return makeHardwarePage(true, devices, CTUEffectManager::sm_pInstance);
    };
}

void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Succeeds only when the file opened, the PNG was written and the content's picture is as large as
// the window, which also catches a window that did not follow its page's height.
bool picture(PreferencesWindow& window, const View& view, const juce::File& folder)
{
    auto& content = *window.getView();
    content.setTab(view.tab);
    // Runs the message loop so that work posted by the tab change is handled before the snapshot.
    pump(400);
    const auto image = content.createComponentSnapshot(content.getLocalBounds());
    const auto file = folder.getChildFile(juce::String(view.name) + ".png");
    // A FileOutputStream on an existing file starts at its end, so an old picture would stay in
    // front of the new one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    const bool ok = out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << "\n";
    return ok && image.getWidth() == window.getWidth() && image.getHeight() == window.getHeight();
}
} // namespace

// Returns 0 when every requested picture succeeded, 1 when one failed and 2 for missing arguments.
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
    // Stops before the last argument, the folder. With "prefs-online out" argc is 3 and only
    // argv[1] is added; with "out" alone the list stays empty and all views are drawn.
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
        CTUEffectManager::CreateInstance()->initialize();
        for (const auto& view : kViews)
        {
            if (!wanted.isEmpty() && !wanted.contains(view.name))
                continue;
            // Declared before the window so that the window and its pages go first, while the
            // device manager they were given is still alive.
            std::unique_ptr<JackDevices> jack;
            if (juce::String(view.name) == "prefs-hardware")
            {
                jack = std::make_unique<JackDevices>();
                if (!jack->open)
                {
                    std::cerr << "the dummy JACK device did not open\n";
                    ok = false;
                    // A failed device costs only this view; the rest are still drawn, but the exit
                    // code becomes 1.
                    continue;
                }
            }
            PreferencesWindow window(pagesFor(view, jack != nullptr ? &jack->devices : nullptr));
            window.setVisible(true);
            // picture stands on the left so that it still runs after an earlier failure.
            ok = picture(window, view, folder) && ok;
        }
        CTUEffectManager::DestroyInstance();
        // The default is cleared before look goes out of scope, or JUCE would keep a pointer to a
        // destroyed object.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Tumbra::TumbraOnlineAPI::deleteInstance();
    while (Preferences::sm_pInstance != nullptr)
        Preferences::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
