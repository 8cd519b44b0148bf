// Writes a picture of one real catalogue box, as it stands on the screen,
// into the folder given as the first argument; the second names the box:
//
//   alert_views <folder> alert-item-remove|alert-item-overwrite|alert-login|alert-kept-aside|alert-song-name|
//               alert-changes-restored|alert-autosave-failed
//
// The language comes from the environment as for the application. Run on a
// display with a window manager.
#include "app/core/Preferences.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

namespace
{
// Once the box is up, takes its picture and closes it with Escape.
class Photographer : private juce::Timer
{
public:
    explicit Photographer(juce::File file) : m_file(std::move(file)) { startTimer(100); }
    bool ok = false;

private:
    void timerCallback() override
    {
        auto* box = dynamic_cast<Tumbra::AlertBox*>(juce::Component::getCurrentlyModalComponent());
        if (box == nullptr || ! box->isShowing())
            return;
        if (++m_ticks < 3) // let it paint once on the display first
            return;
        stopTimer();
        const auto picture = box->createComponentSnapshot(box->getLocalBounds());
        m_file.deleteFile();
        juce::FileOutputStream out(m_file);
        juce::PNGImageFormat png;
        ok = out.openedOk() && png.writeImageToStream(picture, out);
        std::cout << m_file.getFullPathName() << (ok ? "" : " (failed)") << "\n";
        box->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    }

    juce::File m_file;
    int m_ticks = 0;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: alert_views <folder> alert-item-remove|alert-item-overwrite|alert-login|alert-kept-aside|"
                     "alert-song-name|alert-changes-restored|alert-autosave-failed\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::String view(argv[2]);
    folder.createDirectory();
    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();

    std::function<void()> show;
    if (view == "alert-item-remove")
        show = [] { Tumbra::DialogManager::alertItemRemove(); };
    else if (view == "alert-item-overwrite")
        show = [] { Tumbra::DialogManager::alertItemOverwrite("Effect_300"); };
    else if (view == "alert-login")
        show = [] { Tumbra::DialogManager::alertLogin(); };
    else if (view == "alert-kept-aside")
        // A recovery copy kept aside, named by a whole path of a usual length.
        show = [] {
            Tumbra::DialogManager::alertFileKeptAside(
                ".Libraries3.xml", "/home/guitarist/.local/share/NORB/Tumbra/.Libraries3.xml.damaged",
                Tumbra::DialogManager::KeptFile::libraryRecoveryCopy);
        };
    else if (view == "alert-song-name")
        show = [] { Tumbra::DialogManager::alertSongNameNotKept("Odd\u0001Name.mp3"); };
    else if (view == "alert-changes-restored")
        // As many lines as the box lists, with a name of a usual length.
        show = [] {
            juce::StringArray changes;
            for (int i = 1; i <= 12; ++i)
                changes.add("Added: Night Take " + juce::String(i) + " (Live at the Blue Room)");
            changes.add("and 30 more");
            Tumbra::DialogManager::alertLibraryChangesRestored(changes);
        };
    else if (view == "alert-autosave-failed")
        show = [] { Tumbra::DialogManager::alertLibraryAutosaveFailed("No space left on device"); };
    else
    {
        std::cerr << "unknown view: " << view << "\n";
        return 2;
    }

    // The overwrite box names the current guitar program.
    auto* effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
    const bool programs = effects->initialize();
    bool ok = programs;
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
        {
            const auto family = platform::fontFamilyAlias("Hiragino Kaku Gothic ProN");
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(family);
            look.setDefaultSansSerifTypefaceName(family);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        Photographer photographer(folder.getChildFile(view + ".png"));
        show();
        ok = photographer.ok && ok;
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    CGRVSingleton<CTUEffectManager>::DestroyInstance();
    Preferences::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
