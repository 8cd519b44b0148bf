/*
 * Runs the menu actions and the welcome view and checks what the user would get from them: files
 * written, library entries added, alerts shown, windows changed. Fakes are put into the neighbour
 * slots where the actions look for the song player and the windows, so a test sets up a fake,
 * calls an action and reads the fake afterwards. One fixture holds the GUI manager over fake
 * windows; another holds the real library and answers alerts and file dialogs, and the welcome
 * view's fixture builds on it. Fixture destructors take the singletons down again.
 */
#include "app/shell/WelcomeView.h"
#include "app/shell/actions/Actions.h"
#include "app/shell/services/FileChooserSeam.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVXmlFile.h"
#include "foundation/GRVResource.h"
#include "platform/Temporary.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "media/RecordingConverter.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/media/RecordingSupport.h"
#include "tests/support/FakeXdgOpen.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

namespace
{
using shelltest::FakeSongPlayer;
using shelltest::FakeWindows;
using shelltest::ScopedNeighbour;

// The text is cut at the separator and the pieces are counted: "a\nb\nc" gives three pieces, so
// two line ends. fromTokens treats part as a set of separator characters, so the count is meant
// for a part of one character.
int occurrences(const juce::String& text, const juce::String& part)
{
    return juce::StringArray::fromTokens(text, part, "").size() - 1;
}

juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

TEST(ControlsActions, SeeksStayWithinTheSong)
{
    // The steps follow from the rows: a plain step is 1 s (10 to 11) and a quick one 5 s (7 to 2).
    // The result is then held between 0 and the length, so 57 + 5 = 62 becomes 60, and 0.4 - 1
    // becomes 0. With a length of 0 both limits meet at 0.
    struct Case
    {
        double position, length;
        bool forward, quick;
        double expected;
    } const cases[] = {
        { 57.0, 60.0, true, true, 60.0 }, // 3 s before the end lands on the end
        { 0.4, 60.0, false, false, 0.0 },
        { 10.0, 60.0, true, false, 11.0 },
        { 7.0, 60.0, false, true, 2.0 },
        { 3.0, 0.0, true, false, 0.0 }, // no song: nowhere to go
    };
    for (const auto& c : cases)
    {
        FakeSongPlayer player;
        // ActionControls is given no player; it finds the one in this slot, so the slot has to be
        // filled before the action runs.
        ScopedNeighbour<Tumbra::ShellSongPlayer> slot { Tumbra::ShellNeighbours::songPlayer, &player };
        player.position = c.position;
        player.length = c.length;
        Tumbra::ActionControls controls;
        if (c.forward)
            controls.forward(c.quick);
        else
            controls.rewind(c.quick);
        EXPECT_DOUBLE_EQ(player.position, c.expected) << c.position << (c.forward ? " forward" : " rewind");
    }
}

// The members are built before the constructor's body runs, so the fake windows are already in
// their slot when the GUI manager is created.
class WindowActions : public testing::Test
{
protected:
    WindowActions() { GuiManager::CreateInstance(); }
    ~WindowActions() override
    {
        // Views still open are hidden without animation and the loop runs for 50 ms, so that
        // pending messages are handled while the manager exists. The fake windows are members and
        // outlive this body, so the manager can still reach them.
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        GuiManager::DestroyInstance();
    }

    FakeWindows windows;
    ScopedNeighbour<Tumbra::ShellWindows> slot { Tumbra::ShellNeighbours::windows, &windows };
};

TEST_F(WindowActions, PreferencesClosesTheAboutViewAndToggles)
{
    auto& gui = *GuiManager::sm_pInstance;
    // The about view is opened first, so that the next action has something to close.
    EXPECT_TRUE(Tumbra::performAction("ActionHelp", "about", -1));
    ASSERT_TRUE(gui.isAboutShown());

    Tumbra::performAction("ActionOnline", "preferences", -1);
    EXPECT_FALSE(gui.isAboutShown());
    EXPECT_TRUE(windows.preferencesShown);
    // The same action a second time takes the preferences away again.
    Tumbra::performAction("ActionOnline", "preferences", -1);
    EXPECT_FALSE(windows.preferencesShown);

    // A name the category does not know is answered with false, which tells the caller that
    // nothing was performed.
    EXPECT_FALSE(Tumbra::performAction("ActionHelp", "noSuchThing", -1));
}

TEST_F(WindowActions, PedalSettingsInvertsTheWantedVisibility)
{
    auto& gui = *GuiManager::sm_pInstance;
    // The starting value is read rather than assumed, as the action is defined by inverting it;
    // two calls must lead back to it.
    const bool before = gui.isPedalPaneWanted();
    Tumbra::ActionWindow().pedalSettings();
    EXPECT_EQ(gui.isPedalPaneWanted(), !before);
    Tumbra::ActionWindow().pedalSettings();
    EXPECT_EQ(gui.isPedalPaneWanted(), before);
}

// The waveform's visible range as the GUI manager hands it on.
class FakeThumbnail : public juce::Component, public Tumbra::WaveformThumbnail
{
public:
    void setZoomFactor(double factor) override { zoom = factor; }
    double getZoomFactor() override { return zoom; }
    void setStartTime(double seconds) override { start = seconds; }
    double getStartTime() override { return start; }
    void setStartEndTime(double from, double to) override
    {
        start = from;
        end = to;
    }
    double getEndTime() override { return end; }
    // Derived from the two ends rather than stored, so it follows any change to them: a range from
    // 2.0 to 5.5 displays 3.5 seconds.
    double getDisplayedTime() override { return end - start; }

    double zoom = 1.0, start = 0.0, end = 0.0;
};

TEST_F(WindowActions, ZoomStepsByATenthAndZoomLoopShowsTheLoop)
{
    FakeThumbnail thumbnail;
    GuiManager::sm_pInstance->setThumbnail(&thumbnail);
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> playerSlot { Tumbra::ShellNeighbours::songPlayer, &player };

    Tumbra::ActionView().zoomIn();
    EXPECT_DOUBLE_EQ(thumbnail.zoom, 1.1);
    Tumbra::ActionView().zoomOut();
    Tumbra::ActionView().zoomOut();
    // From 1.1 two steps down lead to 0.9. The tolerance allows for rounding in the repeated steps
    // but still tells adding from scaling: 1.1 x 0.9 x 0.9 would be 0.891.
    EXPECT_NEAR(thumbnail.zoom, 0.9, 1e-12);

    struct LoopPlayer : FakeSongPlayer
    {
        double GetABStartPositionAsSecond() override { return 2.0; }
        double GetABEndPositionAsSecond() override { return 5.5; }
    } loopPlayer;
    // Takes over the slot that playerSlot filled, so zoomLoop() reads the loop ends of this
    // player. Being declared later, it is undone first.
    ScopedNeighbour<Tumbra::ShellSongPlayer> loopSlot { Tumbra::ShellNeighbours::songPlayer, &loopPlayer };
    Tumbra::ActionView().zoomLoop();
    EXPECT_EQ(thumbnail.start, 2.0);
    EXPECT_EQ(thumbnail.end, 5.5);
    // The thumbnail is a local while the manager lives on into the fixture's destructor, so the
    // manager has to let go of it here.
    GuiManager::sm_pInstance->setThumbnail(nullptr);
}

TEST_F(WindowActions, FullScreenTwiceReturnsTheWindowToItsTitleBar)
{
    juce::DocumentWindow window("Tumbra", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar(true);
    // The pane belongs to the fixture's fake windows and the window only shows it. That is why it
    // is set as non-owned and taken out again at the end.
    window.setContentNonOwned(&windows.pane, true);
    window.setResizable(true, true);
    window.setVisible(true);
    window.setBounds(100, 120, 700, 500);
    // The window system may still adjust the frame after the window is shown. The loop runs first
    // so that the place remembered is the settled one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    const auto place = window.getBounds();
    // The action is not told which window to enlarge, so the test first makes sure that the main
    // window it will find is this one.
    ASSERT_EQ(Tumbra::mainWindow(), &window);

    Tumbra::ActionView().fullScreen();
    // Full screen is JUCE's kiosk mode. The native title bar and the resizing are given up for its
    // duration, and the second call has to bring both back.
    EXPECT_EQ(juce::Desktop::getInstance().getKioskModeComponent(), &window);
    EXPECT_FALSE(window.isUsingNativeTitleBar());
    EXPECT_FALSE(window.isResizable());

    Tumbra::ActionView().fullScreen();
    EXPECT_EQ(juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_TRUE(window.isResizable());
    // The restored bounds also need time to arrive before they are compared with the remembered
    // place.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    EXPECT_EQ(window.getBounds(), place);
    window.clearContentComponent();
}

// Pages open through the desktop's helper with the address as one argument:
// a stand-in "xdg-open" first in PATH logs what it was given.
TEST(HelpActions, PagesReachTheDesktopHelperAsOneArgument)
{
    tumbra::test::TempFolder folder;
    const auto bundle = folder.child("Test.app");
    // The FAQ address holds quotes and a shell substitution that would create a file named x if a
    // shell ever read it. The other entries cover an ordinary page, a text that is no address, and
    // an address that does not lead to a web page.
    tumbra::test::writeFile(bundle.getChildFile("Contents/Resources/LocalizableStrings.xml"),
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalizableStrings>\n"
                            "  <URL_TumbraOnline_FAQPage Text=\"http://127.0.0.1/a&quot;$(touch x)&quot;\"/>\n"
                            "  <URL_NORBSITE Text=\"http://127.0.0.1:8123/site/\"/>\n"
                            "  <URL_NorbTwitter Text=\"not an address\"/>\n"
                            "  <URL_NorbFacebook Text=\"file:///etc/passwd\"/>\n"
                            "</LocalizableStrings>\n");
    platform::Bundle::setMainBundleFolder(bundle);
    CGRVResource::CreateInstance();

    tumbra::test::FakeXdgOpen desktop;
    const auto work = folder.child("work");
    work.createDirectory();
    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    // Working in an empty folder of its own lets the test see whether the substitution was run:
    // the file x would appear here.
    work.setAsCurrentWorkingDirectory();

    Tumbra::ActionHelp help;
    help.norbTwitter(); // no page: nothing starts
    help.norbFacebook();
    help.faq();
    // No entry names a page for the manual. The address it opens comes from the site entry, with
    // the path /site/ exchanged for /downloads/.
    help.manual();
    // Only the page and the downloads page start the helper (in either order).
    auto starts = desktop.starts();
    // The two helpers are separate processes and may log in either order, so the starts are sorted
    // before they are compared. The leading 1 in each is the number of arguments.
    starts.sort(false);
    EXPECT_EQ(starts, juce::StringArray({ "1|http://127.0.0.1/a\"$(touch x)\"|",
                                                     "1|http://127.0.0.1:8123/downloads/|" }));
    EXPECT_FALSE(work.getChildFile("x").exists());
    // The process leaves the temporary folder before that folder is removed at the end of the
    // scope.
    previousFolder.setAsCurrentWorkingDirectory();

    // Taken down in the reverse order of the set-up: the resources go before the bundle folder
    // they were created over is reset.
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}

TEST(HelpActions, TheShortcutSheetOpensWithTheDesktopsViewer)
{
    tumbra::test::FakeXdgOpen desktop;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();

    Tumbra::ActionHelp help;
    help.shortcut();
    // A sheet the bundle does not hold is answered with false and starts no viewer, so the list
    // below has a single start.
    EXPECT_FALSE(help.openPDF("NoSuchSheet", {}, {}));
    const auto sheet = platform::Bundle::main().resourcesFolder().getChildFile("TumbraShortcuts.pdf");
    EXPECT_EQ(desktop.starts(), juce::StringArray({ "1|" + sheet.getFullPathName() + "|" }));

    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}

// The real library, effect manager and alert catalogue over the built
// bundle, a stand-in song player, and the file dialog answered from a queue.
class FileActions : public testing::Test
{
protected:
    FileActions()
    {
        // The bundle folder comes first because the resources are read from it, and the program
        // items are registered before the library loads.
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        Tumbra::RegisterProgramItems();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        // Alerts are noted by name and answered at once, so no box waits for a user. alertAnswer
        // is read when the alert appears, which lets a test change it between two steps.
        Tumbra::DialogManager::setAnswerer([this](Tumbra::AlertBox& box) {
            alerts.add(box.getName());
            return alertAnswer;
        });
        Tumbra::setFileChoiceAnswerer([this](const Tumbra::FileChoice& choice) -> std::optional<juce::File> {
            proposed.add(choice.initial.getFullPathName());
            // With no answer queued the dialog counts as cancelled, though what it proposed has
            // been noted already. Tests use this to look at a proposal without going through with
            // the action.
            if (answers.empty())
                return std::nullopt;
            auto answer = answers.front();
            // Answers are used up in the order they were queued, one for each dialog.
            answers.pop_front();
            // No file: the user takes what the box proposes.
            return answer == juce::File() ? choice.initial : answer;
        });
    }

    ~FileActions() override
    {
        // Both answerers hold a pointer to this fixture, so they are removed before anything else
        // is taken down.
        Tumbra::setFileChoiceAnswerer(nullptr);
        Tumbra::DialogManager::setAnswerer(nullptr);
        // The effect manager is made by the tests that need it, so here it may or may not exist.
        if (CTUEffectManager::sm_pInstance != nullptr)
            CTUEffectManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
        StoredSettings::deleteInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Gives the fake player a loaded song and the information a set is written from. No audio file
    // is needed for that. The long artist makes the element too long for one line, which
    // expectDocumentForm relies on when it looks for wrapped attributes.
    void setSong(const juce::String& name)
    {
        player.songLoaded = true;
        player.information = std::make_unique<juce::XmlElement>("Item");
        player.information->setAttribute("ID", "00000000000000000000000000000000");
        player.information->setAttribute("Type", "Music");
        player.information->setAttribute("Name", name);
        player.information->setAttribute("Path", "/music/take.wav");
        player.information->setAttribute("Artist", "A player with a long name that wraps the line");
    }

    int countMusicItems() const
    {
        auto* list = library->GetMasterSourceList("Music");
        // A missing Music list counts as empty, so the tests can compare the number before and
        // after an action.
        return list != nullptr ? list->GetNumChildren() : 0;
    }

    // Declared first, so the preferences are in place before the other members are built and
    // before the constructor's body loads the library, and they go last.
    shelltest::ScopedPreferences preferences;
    CTULibraryManager* library = nullptr;
    FakeSongPlayer player;
    ScopedNeighbour<Tumbra::ShellSongPlayer> slot { Tumbra::ShellNeighbours::songPlayer, &player };
    juce::StringArray alerts;
    // The number of the button pressed: 1 is the first button and 0 cancels.
    int alertAnswer = 1;
    std::deque<juce::File> answers;
    juce::StringArray proposed;
};

// Set and program files are read by other programs of the family: this exact
// form, always.
void expectDocumentForm(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
    const auto text = bytes.toString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // With the CR LF pairs taken out, any CR or LF still found stood alone.
    EXPECT_EQ(text.replace("\r\n", "").indexOfAnyOf("\r\n"), -1) << "a line end other than CR LF";
    EXPECT_GT(occurrences(text, "\n"), 2) << "attributes are wrapped";
    // Looked up in the raw bytes, as a UTF-8 mark begins with 0xEF. The cast is needed because a
    // plain char may be signed, and the byte would then compare as a negative number.
    EXPECT_NE(static_cast<unsigned char>(bytes[0]), 0xEF) << "a byte-order mark";
}

TEST_F(FileActions, SavingASetProposesTheSongsNameAndWritesTheDocument)
{
    setSong("Live.wav");
    // The name is typed without an extension and the set still has to be written as
    // Chosen.suloset.
    answers.push_back(home().getChildFile("Chosen"));
    Tumbra::ActionFile().saveAsSulo();
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0], home().getChildFile("Live.suloset").getFullPathName());
    const auto written = home().getChildFile("Chosen.suloset");
    expectDocumentForm(written);
    // The chosen file name does not change the song's own name inside the document.
    EXPECT_EQ(CGRVXmlFile::Read(written)->getStringAttribute("Name"), "Live.wav");
}

TEST_F(FileActions, SetNamesStayInsideTheHomeFolder)
{
    struct Case
    {
        // The last extension is dropped, leading folder steps go, and a separator or control
        // character inside the name becomes an underscore. "Mix.suloset.wav" loses ".wav" and does
        // not get ".suloset" twice, and a name with nothing left becomes "Untitled".
        const char* song;
        const char* file;
    } const cases[] = {
        { "Take.aiff", "Take.suloset" }, { "../x", "x.suloset" }, { "AC/DC", "AC_DC.suloset" },
        { "..", "Untitled.suloset" },    { "Mix.suloset.wav", "Mix.suloset" }, { "a\tb", "a_b.suloset" },
        // The framework took a leading "~" for a home folder it could not
        // find, and the set landed in the process's current folder.
        { "~Intro", "Intro.suloset" },
    };
    for (const auto& c : cases)
    {
        setSong(c.song);
        // Cleared for each name, so that the proposal read below belongs to this case.
        proposed.clear();
        // No set of that name yet: "Save" asks where, proposing the home
        // folder; the proposal is taken.
        answers.push_back(home().getChildFile(c.file));
        Tumbra::ActionFile().saveSulo();
        ASSERT_EQ(proposed.size(), 1) << c.song;
        const juce::File file(proposed[0]);
        EXPECT_EQ(file.getFileName(), c.file) << c.song;
        EXPECT_EQ(file.getParentDirectory(), home()) << c.song;
        EXPECT_TRUE(file.existsAsFile()) << c.song;
    }
    // Had "../x" been used as it stands, the set would have been written one level above the home
    // folder.
    EXPECT_FALSE(home().getParentDirectory().getChildFile("x.suloset").exists());

    // A name past the file system's 255 bytes with the extension (84
    // Japanese characters, 63 emoji) could not be written: it is cut
    // between whole characters.
    for (const char* unit : { "\xE5\xA4\x9C", "\xF0\x9F\x8E\xB8", "e\xCC\x81" })
    {
        // Ninety repeats are too long for each unit, even before the extension: three bytes give
        // 270, four give 360, and the letter with its combining accent, three bytes in all, gives
        // 270 again.
        const auto song = juce::String::repeatedString(juce::String::fromUTF8(unit), 90);
        setSong(song);
        proposed.clear();
        // An empty file stands for taking the proposal, so the shortened name is the one really
        // written to disk.
        answers.push_back({});
        Tumbra::ActionFile().saveSulo();
        ASSERT_EQ(proposed.size(), 1) << song;
        const juce::File file(proposed[0]);
        EXPECT_LE(CGRVPath::UTF8Bytes(file.getFileName()), CGRVPath::kMaxFileNameBytes) << song;
        // The name kept must be a beginning of the song's name; a character cut in half would no
        // longer match it.
        EXPECT_TRUE(song.startsWith(file.getFileNameWithoutExtension())) << song;
        EXPECT_TRUE(file.existsAsFile()) << song;
    }

    // With the set there, "Save" overwrites it without asking.
    setSong("AC/DC");
    // The artist is changed so that the rewritten file can be told from the one saved earlier in
    // this test under the same name.
    player.information->setAttribute("Artist", "Another");
    proposed.clear();
    Tumbra::ActionFile().saveSulo();
    // No answer is queued either: had "Save" asked, the question would have been noted here and
    // then cancelled.
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_EQ(CGRVXmlFile::Read(home().getChildFile("AC_DC.suloset"))->getStringAttribute("Artist"), "Another");
}

TEST_F(FileActions, OpeningASetTwiceAddsTwoItemsOfOneSong)
{
    const auto song = home().getChildFile("song.wav");
    // The content does not matter, since the fake player decodes nothing, but the set has to point
    // at a file that exists.
    song.replaceWithText("not really audio");
    setSong("song.wav");
    player.information->setAttribute("Path", song.getFullPathName());
    const auto set = home().getChildFile("song.suloset");
    ASSERT_TRUE(Tumbra::ActionFile::writeDocument(*player.information, set));

    const int before = countMusicItems();
    // One answer for each of the two openings. The third opening below finds the queue empty and
    // is cancelled.
    answers.push_back(set);
    answers.push_back(set);
    Tumbra::ActionFile().openSulo();
    Tumbra::ActionFile().openSulo();
    ASSERT_EQ(countMusicItems(), before + 2);
    auto* list = library->GetMasterSourceList("Music");
    // New items go to the end of the list, so the last two children are the ones just opened.
    auto* first = list->GetChild(list->GetNumChildren() - 2);
    auto* second = list->GetChild(list->GetNumChildren() - 1);
    // The two entries share a file but not an identifier; with one identifier for both, a lookup
    // could not tell them apart.
    EXPECT_NE(first->GetID(), second->GetID());
    EXPECT_EQ(first->GetXml()->getStringAttribute("Path"), second->GetXml()->getStringAttribute("Path"));
    EXPECT_TRUE(player.calls.contains("SetSong")) << player.calls.joinIntoString("|");
    EXPECT_EQ(StoredSettings::getInstance()->recentSuloSetFiles.getFile(0), set);
    EXPECT_EQ(StoredSettings::getInstance()->recentFiles.getFile(0), set);

    // Cancelled: nothing more happens.
    Tumbra::ActionFile().openSulo();
    EXPECT_EQ(countMusicItems(), before + 2);
}

TEST_F(FileActions, ProgramsImportUpgradedAndExportAsTug)
{
    // The fixture's destructor destroys this manager, so the test does not have to.
    auto* effects = CTUEffectManager::CreateInstance();
    ASSERT_TRUE(effects->initialize());

    // An older guitar program comes in upgraded.
    answers.push_back(juce::File(TUMBRA_LEGACY_FIXTURES).getChildFile("effect-1.2.1.xml"));
    Tumbra::ActionFile().importEffectProgram();
    auto* programs = library->GetMasterSourceList("Effect");
    ASSERT_NE(programs, nullptr);
    // The import adds at the end, so the last child is the new program.
    auto* imported = programs->GetChild(programs->GetNumChildren() - 1);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetName(false), "Old Crunch");
    EXPECT_EQ(imported->GetXml()->getStringAttribute("Type"), "Effect_300");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.joinIntoString("|");

    // A set is no program.
    const auto set = home().getChildFile("not-a-program.tug");
    // The document is well formed and carries the program extension, but its element says nothing
    // of a program. The import has to go by the content: one alert and no new entry.
    ASSERT_TRUE(Tumbra::ActionFile::writeDocument(juce::XmlElement("Item"), set));
    const int count = programs->GetNumChildren();
    answers.push_back(set);
    Tumbra::ActionFile().importEffectProgram();
    EXPECT_EQ(programs->GetNumChildren(), count);
    EXPECT_EQ(alerts.size(), 1);

    // A typed ".xml" still writes a ".tug".
    answers.push_back(home().getChildFile("x.xml"));
    Tumbra::ActionFile().exportEffectProgram();
    EXPECT_FALSE(home().getChildFile("x.xml").exists());
    expectDocumentForm(home().getChildFile("x.tug"));
}

TEST_F(FileActions, KeepingTheMarkersOnlyPointsTheSongAtTheNewFile)
{
    const auto first = home().getChildFile("first.wav");
    const auto second = home().getChildFile("second take.wav");
    first.replaceWithText("a");
    second.replaceWithText("b");
    juce::XmlElement song("Item");
    song.setAttribute("Type", "Music");
    song.setAttribute("Name", "first");
    song.setAttribute("Path", first.getFullPathName());
    // A real library item is needed here, because the switch looks up the playing song by its
    // identifiers and changes the item itself.
    auto* item = library->AddItem(song, library->GetMasterSourceList("Music"), false, false);
    ASSERT_NE(item, nullptr);
    const auto id = item->GetID();
    player.songLoaded = true;
    player.songId = id;
    player.originalId = item->GetOriginalID();
    player.autoChangeAssigned = true;
    const int before = countMusicItems();

    alertAnswer = 1; // the box's first button: keep the markers
    // With the markers kept, the same item comes back: its identifier and the number of entries
    // stay, while its path and its name follow the new file, "second take.wav" giving "second
    // take".
    EXPECT_EQ(Tumbra::ActionFile().switchAudioFile(second), item);
    EXPECT_EQ(countMusicItems(), before);
    EXPECT_EQ(item->GetID(), id);
    EXPECT_EQ(item->GetXml()->getStringAttribute("Path"), second.getFullPathName());
    EXPECT_EQ(item->GetName(false), "second take");
    EXPECT_EQ(alerts.size(), 1);

    alertAnswer = 0; // cancel
    // Cancelling returns null and leaves the item at the file chosen before.
    EXPECT_EQ(Tumbra::ActionFile().switchAudioFile(first), nullptr);
    EXPECT_EQ(item->GetXml()->getStringAttribute("Path"), second.getFullPathName());
}

// Opening another song wrote the playing song's information back into its
// item and stamped it changed, though nothing in it had changed: after a
// crash, the start told "Changed" of a song the user never touched. The
// information is now written back, and stamped, only when it says
// something new.
TEST_F(FileActions, ASongIsStampedChangedOnlyWhenItsInformationChanged)
{
    const auto first = home().getChildFile("first.wav");
    const auto second = home().getChildFile("second.wav");
    first.replaceWithText("a");
    second.replaceWithText("b");
    // Both passes run the same steps on an item of their own and differ in StartTime alone, 0.0
    // against 2.5.
    for (const bool changed : { false, true })
    {
        SCOPED_TRACE(changed ? "changed" : "the same");
        juce::XmlElement song("Item");
        song.setAttribute("Type", "Music");
        song.setAttribute("Name", "first");
        song.setAttribute("Path", first.getFullPathName());
        song.setAttribute("StartTime", 0.0);
        auto* item = library->AddItem(song, library->GetMasterSourceList("Music"), false, false);
        ASSERT_NE(item, nullptr);
        player.songLoaded = true;
        player.songId = item->GetID();
        player.originalId = item->GetOriginalID();
        player.autoChangeAssigned = false;
        // What the player hands back: the item as it holds it, its
        // attributes in another order, a loop start moved or not.
        player.information = std::make_unique<juce::XmlElement>("Item");
        player.information->setAttribute("StartTime", changed ? 2.5 : 0.0);
        // Copying backwards puts the attributes in another order than the item's. Were the two
        // compared as text, the first pass would look like a change. StartTime is left out because
        // it was set above.
        for (int i = item->GetXml()->getNumAttributes() - 1; i >= 0; --i)
            if (item->GetXml()->getAttributeName(i) != "StartTime")
                player.information->setAttribute(item->GetXml()->getAttributeName(i),
                                                 item->GetXml()->getAttributeValue(i));
        // Any stamp from adding the item is removed, so one found afterwards must come from the
        // switch.
        item->GetXml()->removeAttribute("DateModified");
        Tumbra::ActionFile().switchAudioFile(second);
        EXPECT_EQ(item->GetXml()->hasAttribute("DateModified"), changed);
        EXPECT_EQ(item->GetXml()->getDoubleAttribute("StartTime"), changed ? 2.5 : 0.0);
    }
}

TEST_F(FileActions, ARecordingIsExportedUnderItsOwnExtension)
{
    const auto take = home().getChildFile("take 1.wav");
    take.replaceWithText("RIFF");
    // The answer has no extension and lies in a subfolder, which shows both that ".wav" is added
    // and which folder is remembered.
    answers.push_back(home().getChildFile("Exported/mine"));
    home().getChildFile("Exported").createDirectory();
    Tumbra::ActionFile().exportAsFile(take);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(proposed[0].endsWith("/take 1.wav")) << proposed[0];
    EXPECT_EQ(home().getChildFile("Exported/mine.wav").loadFileAsString(), "RIFF");
    // The next export opens where this one went.
    EXPECT_EQ(preferences->GetStringAttribute("Path", "Settings", "MyRecording", {}),
              home().getChildFile("Exported").getFullPathName());
    proposed.clear();
    // The queue is empty now, so this export is cancelled after its proposal has been noted: the
    // remembered folder with the take's own name.
    Tumbra::ActionFile().exportAsFile(take);
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed[0], home().getChildFile("Exported/take 1.wav").getFullPathName());
}

// "mytake.mp3" typed for a WAV take wrote "mytake.wav", a WAV, without a
// word; and a take kept as MP3, M4A or AIFF exported as "mytake.wav" became
// "mytake.wav.mp3". The file is now what its name says, whichever format the
// take was kept in: converted into a format the program writes, copied for
// the take's own, and any other name kept with the take's extension added.
TEST_F(FileActions, AnExportedRecordingIsTheFormatItsNameSays)
{
    // At 44,100 frames a second this is a tenth of a second, short enough to convert many times.
    constexpr int kFrames = 4410;
    const auto wavTake = home().getChildFile("take 3.wav");
    {
        juce::AudioBuffer<float> tone(2, kFrames);
        // A quiet sine of about 420 Hz (0.06 x 44,100 / 2 pi), copied to the second channel below,
        // gives the encoders real sound to work on.
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample(0, i, 0.3f * std::sin(0.06f * static_cast<float>(i)));
        tone.copyFrom(1, 0, tone, 0, 0, tone.getNumSamples());
        // The writer owns the stream and completes the file when it is destroyed. The enclosing
        // block makes that happen before the take is read.
        std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
            new juce::FileOutputStream(wavTake), 44100.0, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(tone, 0, tone.getNumSamples());
    }
    // The take in each format the program keeps takes in.
    juce::Array<juce::File> takes { wavTake };
    // The first entry names its type in full because the compiler takes the list's type from it;
    // the others are then converted to the same pair.
    for (const auto& [word, name] : { std::pair<const char*, const char*> { "AIFF", "take 3.aif" },
                                      { "AAC", "take 3.m4a" }, { "MP3", "take 3.mp3" } })
    {
        juce::String reason;
        // The other takes are all made from the WAV take, so each holds the same tenth of a
        // second.
        ASSERT_TRUE(TUExportRecording(wavTake, home().getChildFile(name), word, 2, false, &reason)) << reason;
        takes.add(home().getChildFile(name));
    }
    struct Case
    {
        const char* typed;
        const char* written; // "*" for the take's own extension
        const char* format;  // as the file's first bytes say
    } const cases[] = {
        { "mytake.mp3", "mytake.mp3", "ID3" },  { "mytake.aif", "mytake.aif", "FORM" },
        { "mytake.M4A", "mytake.M4A", "ftyp" }, { "mytake.wav", "mytake.wav", "RIFF" },
        { "mytake", "mytake*", nullptr },       { "mytake.ogg", "mytake.ogg*", nullptr },
    };
    // Four takes under six names make 24 exports, among them each take exported to its own format.
    for (const auto& take : takes)
        for (const auto& c : cases)
        {
            const auto trace = take.getFileName() + " as " + c.typed;
            answers.push_back(home().getChildFile(c.typed));
            Tumbra::ActionFile().exportAsFile(take);
            // For the MP3 take, "mytake.ogg*" becomes "mytake.ogg.mp3": the typed ending stays
            // part of the name. In "mytake.M4A" the capitals stay as typed.
            const auto written = home().getChildFile(juce::String(c.written).replace("*", take.getFileExtension()));
            ASSERT_TRUE(written.existsAsFile()) << trace;
            juce::MemoryBlock bytes;
            ASSERT_TRUE(written.loadFileAsData(bytes));
            // Twelve bytes are enough because "ftyp" stands four bytes into its file and the other
            // marks at the start. The mark is searched for, not compared at a fixed place, and a
            // shorter file is read only to its end.
            const std::string head(static_cast<const char*>(bytes.getData()), std::min<size_t>(bytes.getSize(), 12));
            if (c.format != nullptr)
            {
                EXPECT_NE(head.find(c.format), std::string::npos) << trace;
                // The whole take, give or take the MP3 encoder's frames.
                const auto frames = tumbra::test::framesOf(written);
                // An MP3 frame holds 1,152 samples, so 2,400 allows for a little over two frames
                // of padding.
                EXPECT_NEAR(static_cast<double>(frames), kFrames, 2400.0) << trace;
            }
            else
            {
                juce::MemoryBlock own;
                ASSERT_TRUE(take.loadFileAsData(own));
                EXPECT_EQ(bytes, own) << trace << ": a copy of the take";
            }
            EXPECT_TRUE(take.existsAsFile()) << trace << ": the take stays";
            // Removed so that the next case cannot pass on the file this one left.
            written.deleteFile();
        }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.joinIntoString("; ");
    EXPECT_TRUE(home().findChildFiles(juce::File::findFiles, false, juce::String(platform::kTemporaryPrefix) + "*").isEmpty()) << "no temporary is left";
}

// A take that does not read back cannot become another format: the user is
// told, and nothing is written under the name, nor beside it.
TEST_F(FileActions, ATakeThatCannotBeConvertedIsToldAndNothingIsWritten)
{
    const auto title = CGRVResource::sm_pInstance->GetLocalizedString("AlertFileNotSavedTitle");
    const auto take = home().getChildFile("take 4.m4a");
    // The name says M4A but the content cannot be decoded. The export asks for WAV, since under
    // the take's own extension the file would just be copied and nothing would fail.
    take.replaceWithText("not audio");
    answers.push_back(home().getChildFile("mytake.wav"));
    Tumbra::ActionFile().exportAsFile(take);
    EXPECT_EQ(alerts, juce::StringArray(title));
    // The pattern also finds a name with an extension added and anything else begun beside the
    // wanted file.
    EXPECT_TRUE(home().findChildFiles(juce::File::findFiles, false, "mytake*").isEmpty());
    EXPECT_TRUE(take.existsAsFile());
}

TEST_F(FileActions, EachChooserOpensWhereTheUserLastWas)
{
    auto* effects = CTUEffectManager::CreateInstance();
    ASSERT_TRUE(effects->initialize());
    setSong("Live.wav");
    struct Case
    {
        // The key is the preference that holds the last folder. Opening and saving a set share
        // one, and so do the import and export of one kind of program.
        const char* key;
        void (Tumbra::ActionFile::*open)();
    };
    const Case cases[] = {
        { "SuloSet", &Tumbra::ActionFile::openSulo },
        { "SuloSet", &Tumbra::ActionFile::saveAsSulo },
        { "AddToLibrary", &Tumbra::ActionFile::importAudioFile },
        { "GuitarProgram", &Tumbra::ActionFile::importEffectProgram },
        { "GuitarProgram", &Tumbra::ActionFile::exportEffectProgram },
        { "QXRProgram", &Tumbra::ActionFile::importQXRProgram },
        { "QXRProgram", &Tumbra::ActionFile::exportQXRProgram },
        { "KestraLEProgram", &Tumbra::ActionFile::importKestraLEProgram },
    };
    // The folder an open dialog starts at, or that of the file a save dialog
    // proposes.
    const auto folderProposed = [this](const juce::File& folder) {
        if (proposed.size() != 1)
            return false;
        const juce::File file(proposed[0]);
        return file == folder || file.getParentDirectory() == folder;
    };
    const auto there = home().getChildFile("last place");
    // This folder is never created, which is how the preference comes to name a place that does
    // not exist.
    const auto gone = home().getChildFile("gone");
    ASSERT_TRUE(there.createDirectory());
    for (const auto& c : cases)
    {
        preferences->SetAttribute("Path", "Settings", c.key, there.getFullPathName());
        proposed.clear();
        (Tumbra::ActionFile().*c.open)(); // cancelled
        EXPECT_TRUE(folderProposed(there)) << c.key << ": " << proposed.joinIntoString("|");

        // A folder that has gone since is not offered.
        preferences->SetAttribute("Path", "Settings", c.key, gone.getFullPathName());
        proposed.clear();
        (Tumbra::ActionFile().*c.open)();
        // The dialog still opens when its remembered folder is missing; it just has to start
        // elsewhere.
        EXPECT_EQ(proposed.size(), 1) << c.key;
        EXPECT_FALSE(folderProposed(gone)) << c.key << ": " << proposed.joinIntoString("|");
    }

    // Saving a set where the user chose makes "Save" find it there.
    answers.push_back(there.getChildFile("Live"));
    Tumbra::ActionFile().saveAsSulo();
    ASSERT_TRUE(there.getChildFile("Live.suloset").existsAsFile());
    // Changing the artist shows that "Save" wrote again into the chosen folder, though that is not
    // the home folder it would propose for a new set.
    player.information->setAttribute("Artist", "Another");
    proposed.clear();
    Tumbra::ActionFile().saveSulo();
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_EQ(CGRVXmlFile::Read(there.getChildFile("Live.suloset"))->getStringAttribute("Artist"), "Another");
}

// A song file whose name holds a control character went into the library
// under the name without it, an entry that never played, without a word.
TEST_F(FileActions, ASongFileTheLibraryCannotKeepIsRefusedWithAWord)
{
    const auto title = CGRVResource::sm_pInstance->GetLocalizedString("AlertSongNameNotKeptTitle");
    // An octal escape takes at most three digits, so the name holds the control character 1
    // followed by "Name".
    const auto odd = home().getChildFile("Odd\001Name.wav");
    odd.replaceWithText("RIFF");
    const int before = countMusicItems();
    answers.push_back(odd);
    Tumbra::ActionFile().importAudioFile();
    EXPECT_EQ(alerts, juce::StringArray(title));
    EXPECT_EQ(countMusicItems(), before);
    // A refused file must not be offered again among the recent ones.
    EXPECT_EQ(StoredSettings::getInstance()->recentAudioFiles.getNumFiles(), 0);

    // Nor does a song whose file has gone take it as its new file.
    juce::XmlElement song("Item");
    song.setAttribute("Type", "Music");
    song.setAttribute("Name", "gone");
    // The file is never created, so the item is one whose song has gone.
    song.setAttribute("Path", home().getChildFile("gone.wav").getFullPathName());
    auto* item = library->AddItem(song, library->GetMasterSourceList("Music"), false, false);
    ASSERT_NE(item, nullptr);
    alerts.clear();
    alertAnswer = 1; // choose the file now
    answers.push_back(odd);
    EXPECT_FALSE(Tumbra::ActionFile().selectAudioFile(item));
    // The first alert tells of the missing file, and answer 1 goes on to the chooser; the second
    // refuses the file chosen there.
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[alerts.size() - 1], title);
    EXPECT_EQ(item->GetXml()->getStringAttribute("Path"), home().getChildFile("gone.wav").getFullPathName());
}

// A set, program or recording the disk did not take was once called saved;
// now the user is told, and a file that was there stays as it was.
TEST_F(FileActions, ASaveTheDiskRefusesIsReportedAndLeavesTheOldFile)
{
    const auto title = CGRVResource::sm_pInstance->GetLocalizedString("AlertFileNotSavedTitle");
    setSong("Live.wav");
    const auto set = home().getChildFile("Live.suloset");
    // This is the name "Save" derives from "Live.wav", so the action overwrites the file without
    // asking.
    set.replaceWithText("the earlier set");
    const auto take = home().getChildFile("take 2.wav");
    take.replaceWithText(juce::String::repeatedString("RIFF", 10000));
    const auto exported = home().getChildFile("mine.wav");
    exported.replaceWithText("the earlier export");
    // The one answer is for the export, as saving the set asks nothing.
    answers.push_back(home().getChildFile("mine"));
    {
        // The limit holds just for this block, so the reading and the clean-up afterwards run
        // without it. The take is 40,000 bytes long, far beyond it.
        const tumbra::test::FileSizeLimit fullDisk(16);
        Tumbra::ActionFile().saveSulo();
        Tumbra::ActionFile().exportAsFile(take);
    }
    // One alert for each action: the failed save does not keep the export from running and
    // reporting too.
    EXPECT_EQ(alerts, juce::StringArray(title, title));
    // The old content is whole, so neither action may have emptied or begun to write the existing
    // file before it failed.
    EXPECT_EQ(set.loadFileAsString(), "the earlier set");
    EXPECT_EQ(exported.loadFileAsString(), "the earlier export");
}

// The welcome view as the GUI manager shows it, over the same library and
// stand-ins.
class WelcomeViewTest : public FileActions
{
protected:
    struct Windows : FakeWindows
    {
        std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
        {
            // Just the welcome view is the real one; the other temporary views still come from the
            // fakes.
            if (kind == Tumbra::TemporaryView::welcome)
                return std::make_unique<Tumbra::WelcomeView>();
            return FakeWindows::createView(kind);
        }
    };

    WelcomeViewTest() { GuiManager::CreateInstance(); }
    // This body runs before the members and the base fixture are destroyed, so the view closes
    // while the library, the resources and the fake windows are still there.
    ~WelcomeViewTest() override
    {
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
        pump(50);
        GuiManager::DestroyInstance();
    }

    // Shows the view without animation and returns it, or null if the manager holds no welcome
    // view. A button that closes the view ends the use of this pointer, so a test calls show()
    // again for the next click.
    Tumbra::WelcomeView* show()
    {
        GuiManager::sm_pInstance->setWelcomeToTumbraShown(true, false);
        return dynamic_cast<Tumbra::WelcomeView*>(
            GuiManager::sm_pInstance->getTemporaryView(Tumbra::TemporaryView::welcome));
    }
    static void pump(int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil(ms); }

    // The demo song's entry in the Music list, by the identifier the
    // application gives it.
    static juce::Uuid demoId()
    {
        const std::unique_ptr<juce::XmlElement> demo(CGRVResource::sm_pInstance->LoadXml("DemoSong", "xml"));
        return demo != nullptr ? Tumbra::IdentifierFromText(demo->getStringAttribute("ID")) : juce::Uuid::null();
    }
    // Null while the library has no entry for the demo song.
    CTULibData* demoEntry() const { return library->GetMasterSourceList("Music")->GetChild(demoId()); }

    Windows windows;
    ScopedNeighbour<Tumbra::ShellWindows> windowsSlot { Tumbra::ShellNeighbours::windows, &windows };
};

TEST_F(WelcomeViewTest, ButtonsFollowTheRecentFilesAndTheSong)
{
    struct Case
    {
        // The two conditions change together here: neither holds, then both do.
        bool recentFile, song;
    } const cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases)
    {
        auto& recent = StoredSettings::getInstance()->recentFiles;
        recent.clear();
        if (c.recentFile)
            recent.addFile(home().getChildFile("any.wav"));
        player.songLoaded = c.song;
        // The buttons are judged on a fresh view, so the recent files and the song have to be set
        // before it is built.
        Tumbra::WelcomeView view;
        EXPECT_EQ(view.getButton(Tumbra::WelcomeView::kOpenRecent).isEnabled(), c.recentFile);
        EXPECT_EQ(view.getButton(Tumbra::WelcomeView::kBlank).isEnabled(), c.song);
        EXPECT_TRUE(view.getButton(Tumbra::WelcomeView::kFolder).isEnabled());
    }
}

// The buttons show the pictures of the user's language; a language the
// bundle has no pictures for gets the English ones.
TEST_F(WelcomeViewTest, ButtonPicturesFollowTheUsersLanguage)
{
    const auto pictures = [](const char* language) {
        const tumbra::test::ScopedEnvironment chosen("LANGUAGE", std::string(language));
        // The other locale variables are unset, so the language of the machine that runs the tests
        // cannot influence the result.
        const tumbra::test::ScopedEnvironment all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt),
            lang("LANG", std::nullopt);
        // Built while the variables are replaced, as they are put back when the lambda returns.
        Tumbra::WelcomeView view;
        std::vector<juce::MemoryBlock> encoded;
        for (int i = 0; i < Tumbra::WelcomeView::kNumButtons; ++i)
        {
            const auto& strip = view.getButton(i).getImageStrip();
            // Encoded as PNG, the pictures become plain bytes that can be compared after the view
            // is gone.
            juce::MemoryOutputStream png;
            EXPECT_TRUE(strip.isValid() && juce::PNGImageFormat().writeImageToStream(strip, png)) << i;
            encoded.push_back(png.getMemoryBlock());
        }
        return encoded;
    };
    const auto en = pictures("en");
    const auto ja = pictures("ja");
    const auto fr = pictures("fr");
    for (int i = 0; i < Tumbra::WelcomeView::kNumButtons; ++i)
    {
        // Japanese has pictures of its own. French stands for a language without them, so its
        // bytes must equal the English ones.
        EXPECT_NE(en[(size_t) i], ja[(size_t) i]) << i;
        EXPECT_EQ(en[(size_t) i], fr[(size_t) i]) << i;
    }
}

TEST_F(WelcomeViewTest, ARecentSetOpensAsASet)
{
    const auto song = home().getChildFile("recent.wav");
    song.replaceWithText("audio");
    setSong("recent.wav");
    player.information->setAttribute("Path", song.getFullPathName());
    const auto set = home().getChildFile("recent.suloset");
    ASSERT_TRUE(Tumbra::ActionFile::writeDocument(*player.information, set));
    player.songLoaded = false;
    auto* settings = StoredSettings::getInstance();
    // The list is emptied first so that the set is its first entry, the one that kRecentMenuBase
    // selects below.
    settings->recentFiles.clear();
    settings->recentFiles.addFile(set);

    auto* view = show();
    ASSERT_NE(view, nullptr);
    const int before = countMusicItems();
    view->openRecentChoice(Tumbra::WelcomeView::kRecentMenuBase);
    EXPECT_EQ(countMusicItems(), before + 1);
    EXPECT_TRUE(player.calls.contains("SetSong")) << player.calls.joinIntoString("|");
    // The file has to be treated as a set: it also enters the list of recent sets, not just the
    // general one.
    EXPECT_EQ(settings->recentSuloSetFiles.getFile(0), set);
}

TEST_F(WelcomeViewTest, TheDemoSongLoadsAndTheViewCloses)
{
    auto* view = show();
    ASSERT_NE(view, nullptr);
    view->getButton(Tumbra::WelcomeView::kDemoSong).triggerClick();
    // triggerClick() posts a message and returns, so the click takes effect while the loop runs.
    pump(100);
    EXPECT_FALSE(GuiManager::sm_pInstance->isWelcomeToTumbraShown());
    EXPECT_EQ(player.repeatMode, 2);
    EXPECT_TRUE(player.calls.contains("SetSong")) << player.calls.joinIntoString("|");
    auto* demo = demoEntry();
    ASSERT_NE(demo, nullptr);
    // The player must be given the library's own entry, not a separate song object built from the
    // same file.
    EXPECT_EQ(player.lastSong, demo);
    EXPECT_EQ(demo->GetName(false), "Tumbra Blues");
    EXPECT_EQ(demo->GetXml()->getStringAttribute("Path"), Tumbra::WelcomeView::getDemoSongPath());
    EXPECT_TRUE(juce::File(Tumbra::WelcomeView::getDemoSongPath()).existsAsFile());
}

// Each click once added another entry under the same identifier, and the
// index of the list led every lookup to the first of them.
TEST_F(WelcomeViewTest, TheDemoSongEntersTheLibraryOnce)
{
    auto* music = library->GetMasterSourceList("Music");
    const int before = countMusicItems();
    const auto click = [this] {
        auto* view = show();
        // A failed ASSERT leaves this lambda, not the test.
        ASSERT_NE(view, nullptr);
        view->getButton(Tumbra::WelcomeView::kDemoSong).triggerClick();
        pump(50);
        EXPECT_FALSE(GuiManager::sm_pInstance->isWelcomeToTumbraShown());
    };
    const auto expectOneEntry = [&](const char* when) {
        EXPECT_EQ(countMusicItems(), before + 1) << when;
        int withTheId = 0;
        // The list is walked by position, since a lookup by identifier returns one entry and would
        // hide a second with the same one.
        for (int i = 0; i < music->GetNumChildren(); ++i)
            withTheId += music->GetChild(i)->GetID() == demoId() ? 1 : 0;
        EXPECT_EQ(withTheId, 1) << when;
        EXPECT_EQ(player.lastSong, music->GetChild(demoId())) << when;
    };
    click();
    auto* first = demoEntry();
    ASSERT_NE(first, nullptr);
    // The new name marks the entry, so that a replacement or a rewrite by the later clicks would
    // show.
    first->SetName("My practice take on the demo");
    click();
    click();
    expectOneEntry("clicked three times");
    EXPECT_EQ(demoEntry(), first);
    EXPECT_EQ(first->GetName(false), "My practice take on the demo") << "the user's entry is kept as it is";

    // An entry whose file has gone points to the demo song again.
    first->GetXml()->setAttribute("Path", home().getChildFile("moved away/Tumbra Blues.mp3").getFullPathName());
    click();
    expectOneEntry("its file gone");
    EXPECT_EQ(first->GetXml()->getStringAttribute("Path"), Tumbra::WelcomeView::getDemoSongPath());

    // One the user removed comes back once.
    ASSERT_TRUE(library->RemoveItem(first, true));
    // Cleared so that the player no longer points at the removed entry and the check below depends
    // on the new clicks. The pointer first is not used again either.
    player.lastSong = nullptr;
    click();
    click();
    expectOneEntry("removed before");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.joinIntoString("|");
}

// A demo song that did not open closed the view all the same, and the song
// before it played on under the demo's name.
TEST_F(WelcomeViewTest, ADemoSongThatDoesNotOpenIsToldAndTheViewStays)
{
    const auto title = CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_SongFileUnreadable_Title");
    // The application's resources without the demo song's file.
    tumbra::test::TempFolder folder;
    const auto bundle = folder.child("Tumbra.app");
    const auto resources = platform::Bundle::main().resourcesFolder();
    ASSERT_TRUE(bundle.getChildFile("Contents/Resources").createDirectory());
    // Links the resources into the second bundle one by one, leaving out the demo song. The rest
    // of the application then works as usual and the missing song is the only difference.
    for (const auto& entry : resources.findChildFiles(juce::File::findFilesAndDirectories, false))
    {
        const auto link = bundle.getChildFile("Contents/Resources/" + entry.getFileName());
        ASSERT_TRUE(entry.getFileName() == "Tumbra Blues.mp3" || entry.createSymbolicLink(link, false));
    }

    struct Case
    {
        const char* what;
        // Either fault alone must lead to the same result. The row that changes the bundle stands
        // last because the change is not undone within the loop.
        bool bundleHoldsTheSong, playerOpensIt;
    } const cases[] = {
        { "the player cannot read the file", true, false },
        { "the application holds no demo song", false, true },
    };
    for (const auto& c : cases)
    {
        if (!c.bundleHoldsTheSong)
        {
            // The resources are destroyed and made again around the change of folder, so that they
            // belong to the new bundle.
            CGRVResource::DestroyInstance();
            platform::Bundle::setMainBundleFolder(bundle);
            CGRVResource::CreateInstance();
        }
        setSong("The song before");
        player.songsOpen = c.playerOpensIt;
        player.calls.clear();
        alerts.clear();
        auto* view = show();
        ASSERT_NE(view, nullptr);
        view->getButton(Tumbra::WelcomeView::kDemoSong).triggerClick();
        pump(50);
        EXPECT_EQ(alerts, juce::StringArray(title)) << c.what;
        EXPECT_TRUE(GuiManager::sm_pInstance->isWelcomeToTumbraShown()) << c.what;
        // The song before is stopped, so it cannot play on under the demo's name, but it stays
        // loaded.
        EXPECT_TRUE(player.calls.contains("Stop")) << c.what << ": " << player.calls.joinIntoString("|");
        EXPECT_FALSE(player.calls.contains("ClearSong")) << c.what << ": the song before is not removed";
        EXPECT_TRUE(player.songLoaded) << c.what;
        EXPECT_EQ(player.lastSong, nullptr) << c.what;
        // Opening the demo song sets the repeat mode to 2, so a failed opening must not leave that
        // value behind.
        EXPECT_NE(player.repeatMode, 2) << c.what;
    }
}

TEST_F(WelcomeViewTest, TheDropButtonAsksBeforeItClearsASong)
{
    player.songLoaded = true;
    auto* view = show();
    ASSERT_NE(view, nullptr);
    alertAnswer = 0; // no: nothing changes
    view->getButton(Tumbra::WelcomeView::kDragAndDrop).triggerClick();
    pump(50);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(GuiManager::sm_pInstance->isWelcomeToTumbraShown());
    EXPECT_TRUE(player.songLoaded);
    // The question comes before any call to the player: after a no, the song has not even been
    // stopped.
    EXPECT_TRUE(player.calls.isEmpty()) << player.calls.joinIntoString("|");

    alertAnswer = 1;
    // The refusal left the view open, so the same pointer is still good for a second click.
    view->getButton(Tumbra::WelcomeView::kDragAndDrop).triggerClick();
    pump(50);
    EXPECT_FALSE(GuiManager::sm_pInstance->isWelcomeToTumbraShown());
    // The whole list is compared, so the order counts: the song is stopped before it is cleared.
    EXPECT_EQ(player.calls, juce::StringArray({ "Stop", "ClearSong" }));
}
} // namespace
