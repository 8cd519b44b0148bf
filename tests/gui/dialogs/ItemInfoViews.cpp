// Writes a picture of the item information dialog, in a window on the
// screen, into the folder given as the first argument; the second names the
// view:
//
//   item_info_views <folder> item-info-song|item-info-program|item-info-freeform
//
// item-info-song: a library song opened for its information; item-info-program:
// the current guitar program opened for upload by a logged-in user, borrowing
// the song in the player; item-info-freeform: the free-form page. The language
// comes from the environment as for the application.
#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/dialogs/ItemInfoView.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "platform/secret/SecretStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Blocks for the given time but keeps dispatching messages, so queued repaints and asynchronous
// callbacks run meanwhile; a plain sleep would leave them waiting.
void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

class Player : public Tumbra::ItemInfoPlayer
{
public:
    // Not owned. While it is null, both ID getters answer the null UUID.
    CTUItemData* song = nullptr;
    juce::Uuid GetSongID() override { return song != nullptr ? song->GetID() : juce::Uuid::null(); }
    juce::Uuid GetSongOriginalID() override { return song != nullptr ? song->GetOriginalID() : juce::Uuid::null(); }
    void updateSongAttributes(CTUItemData*) override {}
    CTUItemData* saveInformation() override { return nullptr; }
};

// Builds the item as XML and lets the library make the object. The result is null when AddItem
// gives null or something that is no CTUItemData.
CTUItemData* addSong(CTULibraryManager& library)
{
    juce::XmlElement song("Item");
    song.setAttribute("Type", "Music");
    song.setAttribute("Name", "Midnight Drive");
    song.setAttribute("Artist", "The Night Owls");
    song.setAttribute("Guitarist", "Sam Reyes");
    song.setAttribute("Album", "Long Roads");
    song.setAttribute("Comment", "Solo starts at 2:10; the bridge is half time.");
    song.setAttribute("Description", "Clean verse, crunchy chorus, lead boost for the solo.\n\nCapo on the 2nd fret.");
    song.setAttribute("Author", "sam");
    return dynamic_cast<CTUItemData*>(library.AddItem(song, nullptr, false, false));
}

// The bare component serves as the native window and takes its size from the dialog, which must
// therefore be laid out already. It does not own the dialog; the caller destroys that later.
bool shoot(ItemInfo& dialog, const juce::File& file)
{
    juce::Component window;
    window.setSize(dialog.getWidth(), dialog.getHeight());
    window.addAndMakeVisible(dialog);
    window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible(true);
    pump(400);
    const auto picture = window.createComponentSnapshot(window.getLocalBounds());
    window.removeFromDesktop();
    // A FileOutputStream appends to an existing file, so the bytes of an old picture would
    // otherwise stay in front of the new ones.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    const bool ok = out.openedOk() && png.writeImageToStream(picture, out);
    std::cout << file.getFullPathName() << (ok ? "" : " (failed)") << "\n";
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: item_info_views <folder> item-info-song|item-info-program|item-info-freeform\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::String view(argv[2]);
    // The view also becomes the file name below, so only the three known words get through.
    if (view != "item-info-song" && view != "item-info-program" && view != "item-info-freeform")
    {
        std::cerr << "unknown view: " << view << "\n";
        return 2;
    }
    folder.createDirectory();
    // Declared ahead of everything that needs the message manager, and so destroyed last, on
    // leaving main.
    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    GuiManager::CreateInstance();
    Tumbra::RegisterProgramItems();
    auto* effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
    auto* library = CTULibraryManager::CreateInstance();
    // A failure here does not stop the run; ok carries it to the exit code.
    bool ok = effects->initialize();
    library->Load();

    // A logged-in user, kept in memory only.
    platform::secret::replaceSessionStore(platform::secret::makeMemoryStore());
    // Has to follow the replacement above, or the account would go to whatever store was set
    // before.
    Tumbra::OnlineCredentialStore(platform::secret::sessionStore("Tumbra")).store("alice", "hash");

    Player player;
    player.song = addSong(*library);
    // A raw pointer to a local, cleared again below before player goes out of scope.
    Tumbra::ItemInfoPlayer::instance = &player;
    {
        // The block bounds the life of this look: the dialog is destroyed and the default look
        // reset before it goes.
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
        {
            const auto family = platform::fontFamilyAlias("Hiragino Kaku Gothic ProN");
            // JUCE's own look is still the default here, as the new one is installed only
            // afterwards, so the two calls set the font on two different objects.
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(family);
            look.setDefaultSansSerifTypefaceName(family);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        CTUItemData* item = player.song;
        int action = ItemInfoBase::kActionEdit;
        if (view == "item-info-program")
        {
            item = effects->GetWorkingGuitarItem();
            // The author now differs from the logged-in alice, while the player still holds the
            // library song.
            item->GetXml()->setAttribute("Author", "bob");
            action = ItemInfoBase::kActionUpload;
        }
        // The song and free-form views use the same item and action and differ only in this flag,
        // so it is set before the dialog is created.
        GuiManager::sm_pInstance->itemInfoFreeformShown = view == "item-info-freeform" ? 1 : 0;
        auto dialog = ItemInfo::create(item, 1, action, juce::Uuid::null());
        // ok stands last so that the picture is taken even after a failed initialize: the file is
        // then written, but the exit code is still 1. A null dialog counts as a failure too.
        ok = dialog != nullptr && shoot(*dialog, folder.getChildFile(view + ".png")) && ok;
        dialog.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Tumbra::ItemInfoPlayer::instance = nullptr;
    Tumbra::TumbraOnlineAPI::deleteInstance();
    // From here the instances created above go in reverse order: library, effects, GUI manager,
    // preferences and finally resources.
    CTULibraryManager::DestroyInstance();
    CGRVSingleton<CTUEffectManager>::DestroyInstance();
    GuiManager::DestroyInstance();
    Preferences::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
