#include "app/shell/actions/RecordingCountViewController.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace shelltest;

namespace
{
// A "Win" menu stands before its counterpart, as a tree shared with the
// other system would have it.
constexpr const char* kMenuTree = R"(<?xml version="1.0" encoding="UTF-8"?>
<MenuBar>
  <Menu Name="Fichier" OS="Win"><Item Name="Quit"/></Menu>
  <Menu Name="File">
    <Item Name="New Sulo Set" ShortCut="n" Modifier="C"/>
    <Item Name="Open Sulo Set" ShortCut="o" Modifier="T"/>
    <Menu Name="Open Recent Sulo Set"><Item Name="Clear Sets"/></Menu>
    <Item Name="Open Audio File" ShortCut="o" Modifier="CS" ThreeDots="1"/>
    <Menu Name="Open Recent Audio File"><Item Name="Clear Audio Files"/></Menu>
    <Menu Name="Import Program"><Item Name="Guitar Program"/><Item Name="QXR Program"/><Item Name="LE Program"/></Menu>
    <Item Separator="1"/>
    <Item Name="Import iTunes"/>
    <Item Name="Save Sulo Set"/>
    <Item Name="Quit" ShortCut="q" Modifier="C"/>
  </Menu>
  <Menu Name="Controls">
    <Item Name="Play|Pause" ShortCut="space"/>
    <Item Name="Stop" ShortCut="return"/>
    <Item Name="Rewind"/>
    <Item Name="Quick Rewind" ShortCut="left" Modifier="A"/>
    <Item Name="Recording" ShortCut="r" Modifier="C"/>
    <Item Name="Recording Only Guitar"/>
    <Item Name="Zoom Loop Area"/>
    <Item Name="Loop On|Loop Off" Flags="2"/>
    <Item Name="Pedal Settings"/>
  </Menu>
  <Menu Name="Help">
    <Item Name="Welcome to Tumbra"/>
    <Item Name="Check Update" OS="Win"/>
    <Menu Name="Windows Extras" OS="Win"><Item Name="Manual"/></Menu>
    <Item Name="About Tumbra"/>
  </Menu>
</MenuBar>
)";

// The command target a window is: it forwards the framework's questions.
class Target : public juce::ApplicationCommandTarget
{
public:
    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& ids) override { CommandManager::sm_pInstance->getAllCommandIDs(ids); }
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        CommandManager::sm_pInstance->getCommandInfo(id, info);
    }
    bool perform(const InvocationInfo& info) override { return CommandManager::sm_pInstance->performAction(info.commandID); }
};

struct Device : Tumbra::ShellDeviceManager
{
    bool IsTumbraMonitorConnected() override { return connected; }
    bool checkAudioDeviceSelected(bool) override { return true; }
    bool connected = false;
};

class CommandManagerTest : public testing::Test
{
protected:
    CommandManagerTest()
    {
        tumbra::test::writeFile(bundle.resources().getChildFile("MenuBar.xml"), juce::String(kMenuTree));
        CGRVResource::CreateInstance();
        GuiManager::CreateInstance();
        commands = CommandManager::CreateInstance();
        commands->setDispatcher(&dispatcher);
        juce::Array<juce::CommandID> ids;
        commands->getAllCommandIDs(ids);
        commands->getCommandManager()->registerAllCommandsForTarget(&target);
        commands->getCommandManager()->setFirstCommandTarget(&target);
    }

    ~CommandManagerTest() override
    {
        commands->getCommandManager()->setFirstCommandTarget(nullptr);
        CommandManager::DestroyInstance();
        GuiManager::DestroyInstance();
        StoredSettings::deleteInstance();
        CGRVResource::DestroyInstance();
    }

    int id(const char* name) const { return CommandManager::getCommandID(name); }

    juce::ApplicationCommandInfo info(const char* name) const
    {
        juce::ApplicationCommandInfo result(id(name));
        commands->getCommandInfo(id(name), result);
        return result;
    }

    bool active(const char* name) const { return commands->isCommandActive(id(name)); }

    // The items of a menu, one level, as "id caption" or "[caption]" for a
    // submenu; a trailing "-" marks a disabled item.
    static juce::StringArray itemsOf(const juce::PopupMenu& menu)
    {
        juce::StringArray items;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.add("---");
            else if (item.subMenu != nullptr)
                items.add("[" + item.text + "]");
            else
                items.add(juce::String(item.itemID) + " " + item.text + (item.isEnabled ? "" : " -"));
        }
        return items;
    }

    static const juce::PopupMenu* submenu(const juce::PopupMenu& menu, const juce::String& caption)
    {
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().subMenu != nullptr && it.getItem().text == caption)
                return it.getItem().subMenu.get();
        return nullptr;
    }

    juce::ScopedJuceInitialiser_GUI gui;
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle { temp.file() };
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> playerSlot { Tumbra::ShellNeighbours::songPlayer, &player };
    RecordingActions actions;
    ScopedNeighbour<Tumbra::CommandActions> actionsSlot { Tumbra::ShellNeighbours::actions, &actions };
    Device device;
    ScopedNeighbour<Tumbra::ShellDeviceManager> deviceSlot { Tumbra::ShellNeighbours::deviceManager, &device };
    FakeWindows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
    Tumbra::RecordingCountViewController dispatcher;
    Target target;
    CommandManager* commands = nullptr;
};
} // namespace

TEST_F(CommandManagerTest, CommandIdsAreTheHashesOfTheirNamesWithTheTwoFixedIdsLast)
{
    EXPECT_EQ(CommandManager::getCommandID("Stop"), 2587682);
    EXPECT_EQ(CommandManager::getCommandID("Quit"), 2528879);
    juce::Array<juce::CommandID> ids;
    commands->getAllCommandIDs(ids);
    EXPECT_TRUE(ids.contains(2587682));
    EXPECT_EQ(ids.getLast(), 101);
    EXPECT_EQ(ids[ids.size() - 2], 100);
    EXPECT_EQ(commands->getCommandName(2587682), "Stop");
    EXPECT_EQ(commands->getCommandName(2528879), "Quit");
    EXPECT_EQ(commands->getCommandName(100), "");
    EXPECT_FALSE(ids.contains(CommandManager::getCommandID("File"))); // menus are no commands
}

TEST_F(CommandManagerTest, MenuNamesAndMenusStayPairedWhenAnotherSystemsMenuComesFirst)
{
    EXPECT_EQ(commands->getMenuBarNames(), juce::StringArray({ "File", "Controls", "Help" }));
    // Elements of the other system are left out inside menus too.
    const auto help = itemsOf(commands->getMenuForIndex(2, "Help"));
    ASSERT_EQ(help.size(), 2);
    EXPECT_TRUE(help[0].endsWith("Welcome to Tumbra"));
    EXPECT_TRUE(help[1].endsWith("About Tumbra"));
    EXPECT_EQ(commands->getCommandName(id("Check Update")), "");
    EXPECT_TRUE(itemsOf(commands->getMenuForIndex(3, "")).isEmpty());
}

TEST_F(CommandManagerTest, ShortcutsTakeCtrlFromBothTheCommandAndTheControlLetter)
{
    using MK = juce::ModifierKeys;
    const std::tuple<const char*, int, int> cases[] = {
        { "New Sulo Set", 'n', MK::ctrlModifier },
        { "Open Sulo Set", 'o', MK::ctrlModifier },
        { "Open Audio File", 'o', MK::ctrlModifier | MK::shiftModifier },
        { "Quick Rewind", juce::KeyPress::leftKey, MK::altModifier },
        { "Play|Pause", juce::KeyPress::spaceKey, 0 },
        { "Stop", juce::KeyPress::returnKey, 0 },
    };
    for (const auto& [name, key, modifiers] : cases)
    {
        const auto keys = info(name).defaultKeypresses;
        ASSERT_EQ(keys.size(), 1) << name;
        EXPECT_EQ(keys[0], juce::KeyPress(key, MK(modifiers), 0)) << name;
    }
    juce::ApplicationCommandInfo preferences(101);
    commands->getCommandInfo(101, preferences);
    ASSERT_EQ(preferences.defaultKeypresses.size(), 1);
    EXPECT_EQ(preferences.defaultKeypresses[0], juce::KeyPress(',', MK::ctrlModifier, 0));
    EXPECT_TRUE(info("Welcome to Tumbra").defaultKeypresses.isEmpty());
}

TEST_F(CommandManagerTest, TwoStateCaptionsFollowTheStateTheyName)
{
    player.songLoaded = true;
    EXPECT_EQ(info("Play|Pause").shortName, "Play");
    dispatcher.pushNotifyStateUpdated("ActionControlsPlayPause");
    ASSERT_TRUE(dispatcher.isState("Playing"));
    EXPECT_EQ(info("Play|Pause").shortName, "Pause");
    dispatcher.pushNotifyStateUpdated("ActionControlsRecording");
    ASSERT_TRUE(dispatcher.isState("RecordingRecording"));
    EXPECT_EQ(info("Play|Pause").shortName, "Pause");

    EXPECT_EQ(info("Loop On|Loop Off").shortName, "Loop On");
    player.abEnabled = true;
    EXPECT_EQ(info("Loop On|Loop Off").shortName, "Loop Off");
    EXPECT_EQ(info("Open Audio File").shortName, "Open Audio File...");
}

TEST_F(CommandManagerTest, ActivityFollowsTheSongThePlayerAndTheState)
{
    struct Case
    {
        const char* name;
        bool song;
        std::initializer_list<const char*> events;
        int recordingStatus;
        bool iTunesShown, ab;
        bool expected;
    };
    const Case cases[] = {
        // No song: "Recording" only where the table records at once.
        { "Recording", false, {}, 0, false, false, false },
        { "Recording", false, { "ActionFileSwitchAudioFile" }, 0, false, false, true },
        { "Recording", true, {}, 0, false, false, true },
        { "Recording Only Guitar", false, {}, 0, false, false, true },
        { "Recording Only Guitar", false, { "ActionFileSwitchAudioFile" }, 0, false, false, false },
        { "Play|Pause", false, {}, 0, false, false, false },
        { "Play|Pause", false, { "ActionControlsRecordingOnlyGuitar" }, 0, false, false, true },
        { "Stop", true, {}, 0, false, false, true },
        { "Zoom Loop Area", false, {}, 0, false, true, false },
        { "Zoom Loop Area", true, {}, 0, false, false, false },
        { "Zoom Loop Area", true, {}, 0, false, true, true },
        { "Save Sulo Set", false, {}, 0, false, false, false },
        { "Import iTunes", false, {}, 0, true, false, true }, // no song: the list is not asked
        { "Import iTunes", true, {}, 0, true, false, false },
        { "Import iTunes", true, {}, 0, false, false, true },
        { "Open Audio File", true, {}, 2, false, false, false },
        { "Open Audio File", true, {}, 1, false, false, true },
        { "About Tumbra", false, { "ActionControlsRecordingOnlyGuitar" }, 0, false, false, false },
        { "Welcome to Tumbra", true, {}, 0, false, false, true },
        { "Quit", false, {}, 0, false, false, true },
    };
    for (const auto& c : cases)
    {
        Tumbra::RecordingCountViewController fresh;
        commands->setDispatcher(&fresh);
        player.songLoaded = false; // the events below run with no song
        for (auto* event : c.events)
            fresh.pushNotifyStateUpdated(juce::String(event));
        player.songLoaded = c.song;
        player.recordingStatus = c.recordingStatus;
        player.abEnabled = c.ab;
        GuiManager::sm_pInstance->setiTunesListShown(c.iTunesShown, false);
        EXPECT_EQ(active(c.name), c.expected) << c.name << " song " << c.song << " events " << c.events.size();
        GuiManager::sm_pInstance->setiTunesListShown(false, false);
    }
    commands->setDispatcher(&dispatcher);

    // Previewing a take is as busy as recording one.
    player.songLoaded = true;
    player.inPreview = true;
    EXPECT_FALSE(active("Save Sulo Set"));
    EXPECT_TRUE(active("Stop"));
}

TEST_F(CommandManagerTest, ADisabledMenuBarMakesEveryNamedCommandInactiveAndTellsListenersInOrder)
{
    struct Listener : CommandManagerListener
    {
        Listener(juce::StringArray& log, const char* name)
            : m_log(log),
              m_name(name)
        {
        }
        void menuBarChanged() override { m_log.add(m_name); }
        juce::StringArray& m_log;
        const char* m_name;
    };
    juce::StringArray log;
    Listener first(log, "first"), second(log, "second");
    commands->AddListener(&first);
    commands->AddListener(&second);
    player.songLoaded = true;

    commands->enableMenuBar(false);
    EXPECT_EQ(log, juce::StringArray({ "first", "second" }));
    for (auto* name : { "Quit", "Stop", "Play|Pause", "Open Sulo Set" })
    {
        EXPECT_FALSE(active(name)) << name;
        EXPECT_NE(info(name).flags & juce::ApplicationCommandInfo::isDisabled, 0) << name;
    }
    // About and Preferences have no activity rule.
    for (int fixed : { 100, 101 })
    {
        juce::ApplicationCommandInfo fixedInfo(fixed);
        commands->getCommandInfo(fixed, fixedInfo);
        EXPECT_EQ(fixedInfo.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    }
    EXPECT_FALSE(windows.log.contains("registerMenuBar"));

    commands->enableMenuBar(true);
    EXPECT_EQ(log, juce::StringArray({ "first", "second", "first", "second" }));
    EXPECT_TRUE(windows.log.contains("registerMenuBar"));
    EXPECT_TRUE(active("Quit"));
    commands->RemoveListener(&first);
    commands->RemoveListener(&second);
}

TEST_F(CommandManagerTest, FlagsCarryTheTickAndTheInactiveBitWithoutChangingTheActivityRules)
{
    EXPECT_TRUE(commands->isCommandTicked(id("Loop On|Loop Off")));
    EXPECT_FALSE(commands->isCommandTicked(id("Stop")));
    EXPECT_FALSE(commands->isCommandTicked(100));
    player.songLoaded = true;
    const auto storedFlags = [&] {
        return commands->getCommandElement(commands->getMenuTree(), "Loop On|Loop Off")->getIntAttribute("Flags");
    };
    commands->setCommandActive(id("Loop On|Loop Off"), false);
    EXPECT_EQ(storedFlags(), 3);
    EXPECT_TRUE(active("Loop On|Loop Off"));
    EXPECT_EQ(info("Loop On|Loop Off").flags & juce::ApplicationCommandInfo::isDisabled, 0);
    commands->setCommandActive(id("Loop On|Loop Off"), true);
    EXPECT_EQ(storedFlags(), 2);
    commands->setCommandActive(304, false); // names nothing: nothing changes
}

TEST_F(CommandManagerTest, RecentFileMenusListExistingFilesKeepIndicesAndDisableAnEmptyClearItem)
{
    const auto file = [&](const char* name) {
        auto f = temp.child(name);
        f.replaceWithText("x");
        return f;
    };
    auto& recent = *StoredSettings::getInstance();
    const auto gone = file("Gone.wav");
    recent.recentAudioFiles.addFile(file("First.wav"));
    recent.recentAudioFiles.addFile(gone);
    recent.recentAudioFiles.addFile(file("Last.wav"));
    gone.deleteFile();

    const auto fileMenu = commands->getMenuForIndex(0, "File");
    const auto* audio = submenu(fileMenu, "Open Recent Audio File");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(itemsOf(*audio), juce::StringArray({ "20000 Last.wav", "20002 First.wav", "---",
                                                   "43841035 Clear Audio Files" }));
    const auto* sets = submenu(fileMenu, "Open Recent Sulo Set");
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(itemsOf(*sets), juce::StringArray({ "91801276 Clear Sets -" }));
    const auto* import = submenu(fileMenu, "Import Program");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(itemsOf(*import),
              juce::StringArray({ "1000 Guitar Program", "1001 QXR Program", "1002 LE Program" }));

    // While a take is recorded the submenu shows its own children instead.
    player.songLoaded = true;
    player.recordingStatus = 2;
    const auto busyMenu = commands->getMenuForIndex(0, "File");
    const auto* busyAudio = submenu(busyMenu, "Open Recent Audio File");
    ASSERT_NE(busyAudio, nullptr);
    EXPECT_EQ(itemsOf(*busyAudio), juce::StringArray({ juce::String(id("Clear Audio Files")) + " Clear Audio Files" }));

    commands->menuItemSelected(CommandManager::kClearRecentAudioFiles, 0);
    EXPECT_EQ(recent.recentAudioFiles.getNumFiles(), 0);
}

TEST_F(CommandManagerTest, PedalSettingsIsInTheMenuOnlyWithTheInterfaceConnected)
{
    const auto pedal = juce::String(id("Pedal Settings")) + " Pedal Settings";
    EXPECT_FALSE(itemsOf(commands->getMenuForIndex(1, "Controls")).contains(pedal));
    device.connected = true;
    EXPECT_TRUE(itemsOf(commands->getMenuForIndex(1, "Controls")).contains(pedal));
}

TEST_F(CommandManagerTest, CommandsAndPlainItemsRunTheirActionOperations)
{
    for (auto* name : { "Stop", "Quick Rewind", "Rewind", "Recording", "Quit", "Clear Sets" })
        commands->performAction(id(name));
    commands->performAction(100);
    commands->performAction(101);
    commands->performAction(12345);
    for (int item : { 20003, 10001, 1002, 2001, 5 })
        commands->menuItemSelected(item, 0);
    EXPECT_EQ(actions.log, juce::StringArray({ "ActionControls::stop", "ActionControls::rewind(1)",
                                               "ActionControls::rewind(0)", "ActionControls::recording(0)",
                                               "ActionFile::quit", "ActionHelp::about", "ActionOnline::preferences",
                                               "ActionFile::openRecentAudioFile(3)", "ActionFile::openRecentSulo(1)",
                                               "ActionFile::importKestraLEProgram",
                                               "ActionFile::exportQXRProgram" }));
}

TEST_F(CommandManagerTest, InvokeFromAnotherThreadRunsTheCommandOnTheMessageThreadIfActive)
{
    player.songLoaded = true;
    std::thread([&] {
        commands->invokeCommand(id("Stop"));
        commands->invokeCommand(200); // no command has it
    }).join();
    EXPECT_TRUE(actions.log.isEmpty());
    // Wait for the posted command however busy the machine is, then a little
    // longer for anything the unknown id might have posted.
    for (int waited = 0; actions.log.isEmpty() && waited < 5000; waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_EQ(actions.log, juce::StringArray({ "ActionControls::stop" }));

    // The framework only invokes an active command.
    player.songLoaded = false;
    commands->invokeCommand(id("Stop"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    EXPECT_EQ(actions.log.size(), 1);
}
