#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace
{
struct Library : Tumbra::ShellLibrary
{
    bool SetSelectedLibraryByID(const juce::Uuid&, bool) override { return true; }
    const juce::XmlElement* FindMusicItem(const juce::Uuid& id) override
    {
        return id == itemId && item != nullptr ? item.get() : nullptr;
    }
    juce::Uuid itemId;
    std::unique_ptr<juce::XmlElement> item;
};

// The count-in view's beat under the real metronome settings of the effect
// manager.
class CountInTest : public testing::Test
{
protected:
    CountInTest()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
        initialised = effects->initialize();
        manager = GuiManager::CreateInstance();
    }
    ~CountInTest() override
    {
        GuiManager::DestroyInstance();
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    void metronome(double tempo, bool on)
    {
        effects->SetParameter(3, 0, tempo, -1, true);
        effects->SetParameter(3, 4, on ? 1.0 : 0.0, -1, true);
    }

    // Shows the view and answers the beat it was started with (-1: none).
    int shownBeat()
    {
        manager->setRecordingCountView(false);
        manager->setRecordingCountView(true);
        auto* view = dynamic_cast<TestView*>(manager->getTemporaryView(Tumbra::TemporaryView::recordingCount));
        if (view == nullptr)
            return -2;
        EXPECT_EQ(view->getBounds(), windows.pane.getLocalBounds());
        EXPECT_EQ(view->preCount, view->beatPeriodMs < 0 ? -1 : 6);
        return view->beatPeriodMs;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    ScopedPreferences preferences;
    FakeWindows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> playerSlot { Tumbra::ShellNeighbours::songPlayer, &player };
    Library library;
    ScopedNeighbour<Tumbra::ShellLibrary> librarySlot { Tumbra::ShellNeighbours::library, &library };
    CTUEffectManager* effects = nullptr;
    bool initialised = false;
    GuiManager* manager = nullptr;
};
} // namespace

TEST_F(CountInTest, TheBeatFollowsTheSongsTempoOrTheMetronome)
{
    ASSERT_TRUE(initialised);
    metronome(90.0, true);
    EXPECT_EQ(shownBeat(), 667); // no song: the metronome's tempo

    metronome(90.0, false);
    EXPECT_EQ(shownBeat(), 500); // switched off: 120 whatever the tempo

    // A song's tempo wins with the metronome on or off; without one the
    // metronome's 100 counts, or 120 with it off.
    player.songLoaded = true;
    library.itemId = player.originalId = juce::Uuid();
    struct Case
    {
        const char* bpm; // null: no attribute
        int beatMetronomeOn;
        int beatMetronomeOff;
    };
    const Case cases[] = {
        { "90", 667, 667 }, { "120", 500, 500 }, { "0", 500, 500 }, { "0.5", 500, 500 }, { "400", 150, 150 },
        // Tempos a song cannot have count as missing.
        { "-90", 600, 500 }, { "401", 600, 500 }, { "fast", 600, 500 }, { "nan", 600, 500 }, { "", 600, 500 },
        { nullptr, 600, 500 },
    };
    for (const auto& c : cases)
    {
        library.item = std::make_unique<juce::XmlElement>("Item");
        if (c.bpm != nullptr)
            library.item->setAttribute("BPM", c.bpm);
        metronome(100.0, true);
        EXPECT_EQ(shownBeat(), c.beatMetronomeOn) << (c.bpm != nullptr ? c.bpm : "none") << ", metronome on";
        metronome(100.0, false);
        EXPECT_EQ(shownBeat(), c.beatMetronomeOff) << (c.bpm != nullptr ? c.bpm : "none") << ", metronome off";
    }
}

TEST_F(CountInTest, TheSongItemIsFoundByEitherIdentifierOrTheCountNeverStarts)
{
    ASSERT_TRUE(initialised);
    metronome(100.0, true);
    player.songLoaded = true;
    library.item = std::make_unique<juce::XmlElement>("Item");
    library.item->setAttribute("BPM", "150");

    library.itemId = player.songId = juce::Uuid();
    EXPECT_EQ(shownBeat(), 400);

    library.itemId = juce::Uuid();
    EXPECT_EQ(shownBeat(), -1); // shown, dimmed, no timer
    EXPECT_TRUE(manager->isRecordingCountViewShown());
    manager->setRecordingCountView(false);
    EXPECT_FALSE(manager->isRecordingCountViewShown());
    EXPECT_TRUE(windows.log.contains("delete recordingCount"));
}

// The bundle's own menu tree: loaded, its top menus in order, the two
// commands every window needs found by their ids.
TEST_F(CountInTest, TheBundlesMenuTreeGivesTheMenusAndCommands)
{
    auto* commands = CommandManager::CreateInstance();
    juce::Array<juce::CommandID> ids;
    commands->getAllCommandIDs(ids);
    EXPECT_EQ(commands->getMenuBarNames()[2], "Edit");
    EXPECT_TRUE(ids.contains(2587682));
    EXPECT_TRUE(ids.contains(2528879));
    EXPECT_EQ(commands->getCommandName(2528879), "Quit");
    juce::ApplicationCommandInfo quit(2528879);
    commands->getCommandInfo(2528879, quit);
    ASSERT_EQ(quit.defaultKeypresses.size(), 1);
    EXPECT_EQ(quit.defaultKeypresses[0], juce::KeyPress('q', juce::ModifierKeys::ctrlModifier, 0));
    CommandManager::DestroyInstance();
}
