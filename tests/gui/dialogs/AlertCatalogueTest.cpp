// Every box of the catalogue answered through the seam, over a text table
// in which each key's text is the key itself followed by "##": the shown
// texts then name their keys and tell where the line-break translation ran.
#include "tests/gui/dialogs/AlertFixture.h"

#include "library/TULibData.h"

#include <gmock/gmock.h>

#include <functional>

namespace dialogtest
{
namespace
{
using Tumbra::DialogManager;
using Icon = juce::MessageBoxIconType;

// As looked up, and as passed through the line-break translation.
juce::String raw(const char* key) { return juce::String(key) + "##"; }
// The "##" of the table has become a single newline here, so a row that expects lf() fails if its
// text skipped the translation, and a row that expects raw() fails if its text went through it.
juce::String lf(const char* key) { return juce::String(key) + "\n"; }

// A bundle whose English table holds every key of the application's table.
class EchoBundle
{
public:
    // Builds the echo table from the application's own English table, so a key that is missing
    // there gets no echo text either and the row that expects it fails.
    EchoBundle() : m_bundle(m_temp.file(), "Echo")
    {
        const auto real = juce::File(TUMBRA_APP_BUNDLE_DIR)
                              .getChildFile("Contents/Resources/en.lproj/LocalizableStrings.xml");
        auto table = juce::parseXML(real);
        // ASSERT macros cannot be used in a constructor, so the failure is only recorded and the
        // code runs on; that is why the table is tested for null again below.
        if (table == nullptr)
            ADD_FAILURE() << "no English table in " << real.getFullPathName();
        // Each key is an element's tag name and its text sits in the "Text" attribute, so
        // DeviceAlertTitle becomes an element of that name with the text "DeviceAlertTitle##".
        juce::XmlElement echo("LocalizableStrings");
        if (table != nullptr)
            for (auto* entry : table->getChildIterator())
                echo.createNewChildElement(entry->getTagName())->setAttribute("Text", entry->getTagName() + "##");
        // The registration caption loses its full stops on the login offer.
        if (auto* registration = echo.getChildByName("Common_Action_UserRegistration"))
            registration->setAttribute("Text", "Sign.up...");
        // The table has to be on disk before folder() is handed to AlertTest, whose constructor
        // creates the resource instance right after setting the bundle folder.
        tumbra::test::writeFile(m_bundle.resources().getChildFile("en.lproj/LocalizableStrings.xml"),
                                echo.toString());
    }
    juce::File folder() const { return m_bundle.folder(); }

private:
    // Declared before m_bundle because members are built in this order and m_bundle is given a
    // path inside this folder; on destruction the folder goes last.
    tumbra::test::TempFolder m_temp;
    tumbra::test::ScopedMainBundle m_bundle;
};

class CatalogueTest : public AlertTest
{
protected:
    // echo() runs before the base class is built, which is allowed because it is static and
    // touches no member of the fixture.
    CatalogueTest() : AlertTest(echo().folder()) {}

    static EchoBundle& echo()
    {
        // Built on the first call and kept until the process ends, so the table is parsed and
        // written once for all the tests of this fixture.
        static EchoBundle bundle;
        return bundle;
    }
};

// The answerer may return a number that belongs to no button of the box, which is how the rows
// test the fallback of an operation.
struct Answer
{
    int press;    // the button result the answerer returns
    int expected; // what the operation returns then
};

// One operation with everything its box has to show and the outcome of each answer. Operations
// that return bool or nothing are wrapped to return an int, so that one loop can run them all.
struct Case
{
    const char* name;
    std::function<int()> call;
    juce::String title;
    juce::String message;
    Icon icon;
    // In the order of the box, since expectShown compares them index by index.
    std::vector<ShownButton> buttons;
    std::vector<Answer> answers;
};

// Captions are expected untranslated, so they keep their "##".
ShownButton button(const char* key, int result, bool onReturn = false, bool onEscape = false)
{
    return { raw(key), result, onReturn, onEscape };
}

// Yes gives 1 and answers Return, No gives 0 and answers Escape. The title is always expected raw;
// only the message differs between operations, which the last argument selects. The operation is
// captured by value because the Case outlives this call.
Case yesNo(const char* name, std::function<bool()> call, const char* title, const char* message, bool translated)
{
    return { name,
             [call] { return call() ? 1 : 0; },
             raw(title),
             translated ? lf(message) : raw(message),
             Icon::QuestionIcon,
             { button("Common_Action_Yes", 1, true), button("Common_Action_No", 0, false, true) },
             { { 1, 1 }, { 0, 0 } } };
}

// The button results 1 and 2 are not what the operation returns: each operation has its own codes
// for them. With DownloadItem, pressing 1 returns 12 and pressing 2 returns 13, while 0 (Cancel)
// and 7 (no button at all) both return 2. A 2 from the operation therefore means cancelled, not
// the second button.
Case three(const char* name, std::function<int()> call, const char* title, const char* message, const char* first,
           int firstCode, const char* second, int secondCode)
{
    return { name,
             std::move(call),
             raw(title),
             raw(message),
             Icon::InfoIcon,
             { button(first, 1, true), button(second, 2), button("Common_Action_Cancel", 0, false, true) },
             { { 1, firstCode }, { 2, secondCode }, { 0, 2 }, { 7, 2 } } };
}

// The only button answers both Return and Escape. The operation returns nothing, so the expected 0
// comes from the wrapper and the real check is of what the box showed. Title and text arrive ready
// made because operations differ in which of them is translated.
Case message(const char* name, std::function<void()> call, juce::String title, juce::String text, Icon icon)
{
    return { name,
             [call] { call(); return 0; },
             std::move(title),
             std::move(text),
             icon,
             { button("Common_Action_OK", 0, true, true) },
             { { 0, 0 } } };
}

// One row for each operation; boxes that fit none of the three helpers are written out in full.
// Text that the caller supplies must come through unchanged, which is why the title "Lead##Tone"
// keeps its marks. lf() already ends in a newline, so the message of RecordingNotSaved has three
// of them before the reason: two literal ones and the translated one.
std::vector<Case> catalogue()
{
    using D = DialogManager;
    // Cancel is 2 here, not 0 as in the yes-or-no boxes. A box closed with 0 has to count as
    // cancelled too: ItemRemove maps both to false, ItemOverwrite maps both to 2.
    const auto confirmButtons = std::vector<ShownButton> { button("Common_Action_OK", 1, true),
                                                           button("Common_Action_Cancel", 2, false, true) };
    return {
        yesNo("iTunesSync", D::alertiTunesSync, "AlertiTunesSyncTitle", "AlertiTunesSyncMsg", true),
        yesNo("AudioDeviceSelect", D::alertAudioDeviceSelect, "DeviceAlertTitle", "DeviceAlertMsg", false),
        yesNo("ClearSong", D::alertClearSong, "AlertClearSongTitle", "AlertClearSongMsg", false),
        yesNo("AutoChangeReplacement", D::alertAutoChangeReplacement, "AlertAutoChangeReplaceTitle",
              "AlertAutoChangeReplaceMsg", false),
        yesNo("RequireSongSelect", D::alertRequireSongSelect, "alertRequireSongSelectTitle",
              "alertRequireSongSelectMsg", true),
        yesNo("AutoChangeSnapEffect", D::alertAutoChangeSnapEffect, "AlertAutoChangeSnapEffectTitle",
              "AlertAutoChangeSnapEffectMsg", true),
        yesNo("AutoChangeSnapQXR", D::alertAutoChangeSnapQXR, "AlertAutoChangeSnapQXRTitle",
              "AlertAutoChangeSnapQXRMsg", true),
        yesNo("AudioFileSelect", D::alertAudioFileSelect, "AlertDialogWindow_SongNotFound_Title",
              "AlertDialogWindow_SongNotFound_Message", false),
        yesNo("LibraryConvert", D::alertLibraryConvert, "AlertLibraryConvertTitle", "AlertLibraryConvertMsg", true),
        yesNo("SuloSetFolderOpen", D::alertSuloSetFolderOpen, "AlertSuloSetFolderOpenTitle",
              "AlertSuloSetFolderOpenMsg", true),
        three("BeforeUpload", D::alertBeforeUpload,
              "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_Title",
              "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_Message",
              "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_OverwirteUploadButton", 6,
              "AlertDialogWindow_SaveGuitarProgramBeforeUploadingOnTumbraNET_SaveAsUploadButton", 7),
        three("RequireSuloSetSave", D::alertRequireSuloSetSave, "AlertRequireSuloSetSaveTitle",
              "AlertRequireSuloSetSaveMsg", "Common_Action_Save", 4, "DontSave", 8),
        three("AutoChangeTakeover", D::alertAutoChangeTakeover, "AlertDeleteSeqDataTitle", "AlertDeleteSeqDataMsg",
              "Keep", 14, "Clear", 15),
        three("DownloadItem", D::alertDownloadItem, "AlertDownloadItemTitle", "AlertDownloadItemMsg",
              "AlertDialogWindow_DownloadFromTumbraNET_Duplicate_OverwriteButton", 12, "Common_Action_Duplicate",
              13),
        message("CannotUpload", [] { D::alertCannotUpload("Lead##Tone"); }, "Lead##Tone",
                lf("AlertDialogWindow_ProgramIsCreatedByOtherUser_Message"), Icon::WarningIcon),
        message("ItemNotCompatible", D::alertItemNotCompatible, raw("AlertDialogWindow_IncompatibleProgram_Title"),
                raw("AlertDialogWindow_IncompatibleProgram_Message"), Icon::WarningIcon),
        message("SongFileUnreadable", D::alertSongFileUnreadable, lf("AlertDialogWindow_SongFileUnreadable_Title"),
                lf("AlertDialogWindow_SongFileUnreadable_Message"), Icon::WarningIcon),
        message("MarkersAreFull", D::alertMarkersAreFull, raw("AlertDialogWindow_MarkersAreFull_Title"),
                lf("AlertDialogWindow_MarkersAreFull_Message"), Icon::WarningIcon),
        message("NoOldLibrary", D::alertNoOldLibrary, lf("AlertNoOldLibraryTitle"), lf("AlertNoOldLibraryMsg"),
                Icon::InfoIcon),
        message("NoAutoChangeSongsInOldLibrary", D::alertNoAutoChangeSongsInOldLibrary,
                lf("AlertNoAutoChangeSongsInOldLibraryTitle"), lf("AlertNoAutoChangeSongsInOldLibraryMsg"),
                Icon::InfoIcon),
        { "ItemRemove",
          [] { return D::alertItemRemove() ? 1 : 0; },
          raw("AlertDialogWindow_DeletingItemOnList_Title"),
          raw("AlertDialogWindow_DeletingItemOnList_Message"),
          Icon::QuestionIcon,
          confirmButtons,
          { { 1, 1 }, { 2, 0 }, { 0, 0 } } },
        // No program is loaded, so the name is empty; the blank after it stays.
        { "ItemOverwrite",
          [] { return D::alertItemOverwrite("Effect_300"); },
          raw("AlertDialogWindow_OverwriteSaveConfirmation_Title"),
          raw("AlertDialogWindow_OverwriteSaveConfirmation_Message") + " \n\n\n",
          Icon::QuestionIcon,
          confirmButtons,
          { { 1, 1 }, { 2, 2 }, { 0, 2 } } },
        { "ItemOverwriteQXR",
          [] { return D::alertItemOverwrite("GRem"); },
          raw("AlertDialogWindow_OverwriteSaveConfirmation_Title"),
          raw("AlertDialogWindow_OverwriteSaveConfirmation_Message") + " \n\n\n",
          Icon::QuestionIcon,
          confirmButtons,
          { { 1, 1 }, { 2, 2 } } },
        // The file alerts: the file, what became of it, the system's reason.
        message("RecordingNotSaved", [] { D::alertRecordingNotSaved("Take.m4a", "No space left on device"); },
                raw("AlertRecordingNotSavedTitle"),
                "Take.m4a\n\n" + lf("AlertRecordingNotSavedMsg") + "\n\nNo space left on device", Icon::WarningIcon),
        message("FileNotSaved", [] { D::alertFileNotSaved("Song.sulo", "Read-only file system"); },
                raw("AlertFileNotSavedTitle"), "Song.sulo\n\n" + lf("AlertFileNotSavedMsg") + "\n\nRead-only file system",
                Icon::WarningIcon),
        message("SongNameNotKept", [] { D::alertSongNameNotKept("Take.wav"); }, raw("AlertSongNameNotKeptTitle"),
                "Take.wav\n\n" + lf("AlertSongNameNotKeptMsg"), Icon::WarningIcon),
        message("TrackNotImported", [] { D::alertTrackNotImported("Track 3", "the disc could not be read"); },
                raw("AlertTrackNotImportedTitle"),
                "Track 3\n\n" + lf("AlertTrackNotImportedMsg") + "\n\nthe disc could not be read", Icon::WarningIcon),
        message("LibraryKeptAside",
                [] { D::alertFileKeptAside("Libraries3.xml", "Libraries3.xml.damaged", D::KeptFile::library); },
                raw("AlertFileKeptAsideTitle"),
                "Libraries3.xml\n\n" + lf("AlertFileKeptAside_LibraryMsg") + "\n\nLibraries3.xml.damaged",
                Icon::WarningIcon),
        message("LibraryRecoveryCopyKeptAside",
                [] {
                    // The KeptFile value selects the middle paragraph alone; the title is the same
                    // for the library, its recovery copy and the preferences.
                    D::alertFileKeptAside(".Libraries3.xml", ".Libraries3.xml.damaged",
                                          D::KeptFile::libraryRecoveryCopy);
                },
                raw("AlertFileKeptAsideTitle"),
                ".Libraries3.xml\n\n" + lf("AlertFileKeptAside_LibraryCopyMsg") + "\n\n.Libraries3.xml.damaged",
                Icon::WarningIcon),
        message("PreferencesKeptAside",
                [] { D::alertFileKeptAside("Preferences3.xml", "Preferences3.xml.unreadable", D::KeptFile::preferences); },
                raw("AlertFileKeptAsideTitle"),
                "Preferences3.xml\n\n" + lf("AlertFileKeptAside_PreferencesMsg") + "\n\nPreferences3.xml.unreadable",
                Icon::WarningIcon),
        message("RecordingsRecovered", [] { D::alertRecordingsRecovered({ "a.wav", "b.wav" }); },
                raw("AlertRecordingsRecoveredTitle"), "a.wav\nb.wav\n\n" + lf("AlertRecordingsRecoveredMsg"),
                Icon::InfoIcon),
        message("LibraryAutosaveFailed", [] { D::alertLibraryAutosaveFailed("No space left on device"); },
                raw("AlertLibraryAutosaveFailedTitle"),
                lf("AlertLibraryAutosaveFailedMsg") + "\n\nNo space left on device", Icon::WarningIcon),
        message("LibraryAutosaveResumed", D::alertLibraryAutosaveResumed, raw("AlertLibraryAutosaveResumedTitle"),
                lf("AlertLibraryAutosaveResumedMsg"), Icon::InfoIcon),
        message("LibraryChangesRestored", [] { D::alertLibraryChangesRestored({ "Added: Night Take", "Changed: Live" }); },
                raw("AlertLibraryChangesRestoredTitle"),
                lf("AlertLibraryChangesRestoredMsg") + "\n\nAdded: Night Take\nChanged: Live", Icon::InfoIcon),
        { "LibraryNotSavedAtQuit",
          [] { return D::alertLibraryNotSavedAtQuit("No space left on device"); },
          raw("AlertLibraryNotSavedTitle"),
          lf("AlertLibraryNotSavedMsg") + "\n\nNo space left on device",
          Icon::WarningIcon,
          { button("AlertLibraryNotSaved_Retry", D::kRetry, true),
            button("AlertLibraryNotSaved_QuitWithoutSaving", D::kQuitWithoutSaving),
            button("Common_Action_Cancel", D::kCancel, false, true) },
          { { D::kRetry, D::kRetry }, { D::kQuitWithoutSaving, D::kQuitWithoutSaving }, { D::kCancel, D::kCancel },
            { 0, D::kCancel } } },
        // The login window reports a login, so both first buttons give true.
        { "Login",
          [] { return D::alertLogin() ? 1 : 0; },
          "",
          lf("AlertDialogWindow_RequireUserRegistrationThenLogin_Message"),
          Icon::InfoIcon,
          { { "Signup", 1, false, false }, button("Common_Action_Login", 2, true),
            button("Common_Action_Cancel", 3, false, true) },
          { { 1, 1 }, { 2, 1 }, { 3, 0 }, { 0, 0 } } },
    };
}

// Compares the copy taken while the box was up, so it can run after the operation has returned.
void expectShown(const Case& c, const ShownBox& shown)
{
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.message, c.message);
    EXPECT_EQ(shown.icon, c.icon);
    // Centred on the screen: no owner to centre it on.
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Two pixels of slack absorb integer halving: on a screen centred at 640, any box centre from
    // 638 to 642 passes.
    EXPECT_NEAR(shown.bounds.getCentreX(), screen.getCentreX(), 2);
    EXPECT_NEAR(shown.bounds.getCentreY(), screen.getCentreY(), 2);
    // Has to be fatal, because the loop below indexes both lists by the expected size. It leaves
    // only this function; the calling test goes on with its next answer.
    ASSERT_EQ(shown.buttons.size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i)
    {
        // Names the button in every failure of this pass.
        SCOPED_TRACE(c.buttons[i].text);
        EXPECT_EQ(shown.buttons[i].text, c.buttons[i].text);
        EXPECT_EQ(shown.buttons[i].result, c.buttons[i].result);
        EXPECT_EQ(shown.buttons[i].onReturn, c.buttons[i].onReturn);
        EXPECT_EQ(shown.buttons[i].onEscape, c.buttons[i].onEscape);
    }
}

TEST_F(CatalogueTest, EveryOperationShowsItsKeysIconButtonsAndShortcutsAndMapsEveryAnswer)
{
    // A result of 0 stands for a successful login. Without this replacement the Login row would
    // open the real login dialog.
    DialogManager::setLoginWindow([](const juce::String&) { return 0; });
    for (const auto& c : catalogue())
    {
        // The operation is called afresh for each answer, so the look of the box is checked every
        // time as well.
        for (const auto& answer : c.answers)
        {
            SCOPED_TRACE(juce::String(c.name) + " pressing " + juce::String(answer.press));
            int boxes = 0;
            ShownBox shown;
            // Captures the locals of this pass by reference, so it is replaced in each pass before
            // the operation is called again.
            DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
                ++boxes;
                shown = describe(box);
                return answer.press;
            });
            // The confirmation rows can be asked repeatedly because nothing ticks their box: each
            // answer leaves the switch on, and the next call shows the box again.
            EXPECT_EQ(c.call(), answer.expected);
            // Ends the test if no box or more than one came up, since shown is filled only by the
            // answerer and would otherwise be compared empty or overwritten.
            ASSERT_EQ(boxes, 1);
            expectShown(c, shown);
        }
    }
}

// The expectations sit inside the answerer because the tick box can be examined only while its
// alert box exists.
TEST_F(CatalogueTest, TheConfirmationsCarryAnUntickedTickBoxThatTakesNoFocus)
{
    for (auto call : { std::function<void()>([] { DialogManager::alertItemRemove(); }),
                       std::function<void()>([] { DialogManager::alertItemOverwrite("QXR_300"); }) })
    {
        DialogManager::setAnswerer([](Tumbra::AlertBox& box) {
            auto* tick = box.getTickBox();
            // The lambda returns an int, so a fatal assertion, which returns nothing, would not
            // compile here; the check is recorded and the null case is skipped by hand.
            EXPECT_NE(tick, nullptr);
            if (tick != nullptr)
            {
                // Both confirmations use the same caption key, although its name speaks only of
                // deleting.
                EXPECT_EQ(tick->getButtonText(), raw("AlertDialogWindow_DeletingItemOnList_DontAskMeAgainButton"));
                EXPECT_FALSE(tick->getToggleState());
                EXPECT_EQ(tick->getWidth(), 200);
                EXPECT_EQ(tick->getHeight(), 24);
                EXPECT_FALSE(tick->getWantsKeyboardFocus());
                EXPECT_EQ(tick->findColour(juce::ToggleButton::textColourId), juce::Colour(0xFFCCCCCCu));
            }
            // Cancels, with the box still unticked.
            return 2;
        });
        call();
    }
}

// Each switch: read with default true, written 0 or 1 whatever closed the box.
struct SwitchCase
{
    const char* attribute;
    std::function<int()> call;
    // It is 1 in all the rows: a silenced question counts as confirmed.
    int skipped; // the result when the switch is off
};

// Takes each switch through three boxes: absent and confirmed, ticked and cancelled, then set to 1
// by hand and closed without either button. The count in boxes runs on through the steps, so it
// tells at each point whether a call asked.
TEST_F(CatalogueTest, TheSwitchesAreReadWithDefaultTrueAndWrittenWhateverButtonClosedTheBox)
{
    const std::vector<SwitchCase> switches {
        { DialogManager::kListItemDeleteWarning, [] { return DialogManager::alertItemRemove() ? 1 : 0; }, 1 },
        { DialogManager::kGuitarProgramOverwriteWarning, [] { return DialogManager::alertItemOverwrite("EffectEx"); },
          1 },
        { DialogManager::kQXRProgramOverwriteWarning, [] { return DialogManager::alertItemOverwrite("QXR"); }, 1 },
    };
    for (const auto& s : switches)
    {
        SCOPED_TRACE(s.attribute);
        int boxes = 0;
        // The answerer holds tickIt and press by reference, so changing them between calls changes
        // how the next box is answered without installing a new answerer.
        bool tickIt = false;
        int press = 1;
        DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
            ++boxes;
            // Sets the state without notifying listeners, so the stored value has to come from the
            // state of the tick box and not from a click on it.
            box.getTickBox()->setToggleState(tickIt, juce::dontSendNotification);
            return press;
        });

        // Absent: asks; OK unticked keeps it on.
        ASSERT_EQ(storedSwitch(s.attribute), "absent");
        s.call();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(storedSwitch(s.attribute), "1");

        // Ticked and cancelled: still switched off, and the next call asks nothing.
        tickIt = true;
        press = 2;
        // The cancelled result differs by operation, 0 for ItemRemove and 2 for ItemOverwrite, so
        // the check is only that it is not the 1 of a confirmed or skipped question.
        EXPECT_NE(s.call(), s.skipped);
        EXPECT_EQ(storedSwitch(s.attribute), "0");
        EXPECT_EQ(s.call(), s.skipped);
        // Still 2: the first box and the ticked one. The call just above returned without showing
        // a third.
        EXPECT_EQ(boxes, 2);

        // Written 1 again, by hand: asks again; closing the box any other way
        // still writes it.
        setSwitch(s.attribute, "1");
        tickIt = false;
        // Neither button has this result, as OK is 1 and Cancel is 2.
        press = 0;
        s.call();
        EXPECT_EQ(boxes, 3);
        EXPECT_EQ(storedSwitch(s.attribute), "1");
    }
}

TEST_F(CatalogueTest, OneSwitchDoesNotSilenceTheOtherFamily)
{
    // Only the guitar switch is off; the QXR switch is still absent and so reads as on.
    setSwitch(DialogManager::kGuitarProgramOverwriteWarning, "0");
    int boxes = 0;
    DialogManager::setAnswerer([&](Tumbra::AlertBox&) { ++boxes; return 2; });
    EXPECT_EQ(DialogManager::alertItemOverwrite("Effect"), 1);
    EXPECT_EQ(boxes, 0);
    // The answerer leaves the box unticked, so the QXR switch stays on. The calls below that show
    // no box therefore do so because of the type and not because of the switch.
    EXPECT_EQ(DialogManager::alertItemOverwrite("QXR_200"), 2);
    EXPECT_EQ(boxes, 1);
    // Types are compared exactly: no family, no box.
    EXPECT_EQ(DialogManager::alertItemOverwrite("qxr"), 1);
    EXPECT_EQ(DialogManager::alertItemOverwrite(""), 1);
    EXPECT_EQ(boxes, 1);
}

// Only the first "***" is replaced, and the blank is added even where the template already has
// one, which gives two in "Lead  with". A template without a mark gets the name at its end, so
// even an empty one yields "Lead ". The function is static and needs no box, hence no fixture.
TEST(ProgramNameTest, TheNameGoesInPlaceOfTheFirstMarkFollowedByOneBlank)
{
    struct Row
    {
        const char* messageTemplate;
        const char* expected;
    };
    // The element type is spelled out because the bare inner braces have no type for the loop to
    // deduce.
    for (const auto& row : std::initializer_list<Row> {
             { "Overwrite ***with this?", "Overwrite Lead with this?" },
             { "Overwrite *** with this?", "Overwrite Lead  with this?" },
             { "***", "Lead " },
             { "No mark", "No markLead " },
             { "A *** and *** again", "A Lead  and *** again" },
             { "", "Lead " },
         })
        EXPECT_EQ(Tumbra::DialogManager::insertProgramName(row.messageTemplate, "Lead"), row.expected)
            << row.messageTemplate;
}

// The answer 1 is the sign-up button and has to pass the address of the registration page; 2 is
// the login button and has to pass an empty one. In both cases the offer is true only if the login
// window returns 0.
TEST_F(CatalogueTest, TheLoginOfferOpensTheLoginWindowWithTheRightAddressAndTrustsOnlyALogin)
{
    DialogManager::setAnswerer([](Tumbra::AlertBox& box) {
        // The offer carries a text editor named "dummy" that must exist yet stay hidden and empty.
        auto* dummy = box.getTextEditor("dummy");
        EXPECT_NE(dummy, nullptr);
        if (dummy != nullptr)
        {
            EXPECT_FALSE(dummy->isVisible());
            EXPECT_TRUE(dummy->getText().isEmpty());
        }
        return 1;
    });
    juce::StringArray addresses;
    // Held by reference in the login window below, so each assignment sets what the next login
    // returns.
    int loginResult = 0;
    DialogManager::setLoginWindow([&](const juce::String& address) {
        addresses.add(address);
        return loginResult;
    });
    EXPECT_TRUE(DialogManager::alertLogin());
    loginResult = 1; // closed or failed
    EXPECT_FALSE(DialogManager::alertLogin());
    loginResult = 2; // a login window is already open
    EXPECT_FALSE(DialogManager::alertLogin());
    // Each offer opened the window exactly once, including the two that failed.
    ASSERT_EQ(addresses.size(), 3);
    for (const auto& address : addresses)
        EXPECT_EQ(address, raw("URL_TumbraOnline_UserRegistrationPage"));

    DialogManager::setAnswerer([](Tumbra::AlertBox&) { return 2; });
    loginResult = 0;
    EXPECT_TRUE(DialogManager::alertLogin());
    // The fourth entry, after the three from the sign-up button.
    EXPECT_EQ(addresses[3], "");
}

TEST_F(CatalogueTest, CheckLoginAsksOnlyWhenAllowedAndNobodyIsLoggedIn)
{
    int boxes = 0;
    // Answers with 3, the Cancel of the login offer, so no login is attempted and this test need
    // not replace the login window.
    DialogManager::setAnswerer([&](Tumbra::AlertBox&) { ++boxes; return 3; });
    EXPECT_FALSE(DialogManager::checkLogin(false));
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(DialogManager::checkLogin(true));
    EXPECT_EQ(boxes, 1);
    // From here on a user exists, so both calls answer true and the count stays at 1.
    logIn("alice");
    EXPECT_TRUE(DialogManager::checkLogin(true));
    EXPECT_TRUE(DialogManager::checkLogin(false));
    EXPECT_EQ(boxes, 1);
}

// Refusal and warning are separate fields because a refusal may be silent: "Alice" is refused to
// "alice" either way, but the box appears only when showAlert is true.
struct UploadCase
{
    const char* name;
    const char* author; // null: no attribute
    bool showAlert;
    bool expected;
    bool warned;
};

TEST_F(CatalogueTest, CheckUploadLetsOnlyTheAuthorOrAnyoneOnAnUnsignedItemUpload)
{
    logIn("alice");
    const std::vector<UploadCase> cases {
        { "no author", nullptr, true, true, false },
        { "empty author", "", true, true, false },
        { "the user", "alice", true, true, false },
        { "differs in case", "Alice", true, false, true },
        { "differs in case, quietly", "Alice", false, false, false },
        { "another user", "bob", true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::XmlElement element("Item");
        element.setAttribute("Type", "Effect_300");
        element.setAttribute("Name", "Lead Tone");
        if (c.author != nullptr)
            element.setAttribute("Author", c.author);
        // The attributes have to be set before this, as the item is built from the element. It is
        // reference counted and given back with Release(), not delete.
        auto* item = new CTUItemData(element);
        std::vector<ShownBox> shown;
        DialogManager::setAnswerer([&](Tumbra::AlertBox& box) { shown.push_back(describe(box)); return 0; });
        EXPECT_EQ(DialogManager::checkUpload(item, c.showAlert, true), c.expected);
        // Fatal because shown[0] is read next; an allowed upload and a quiet refusal must leave
        // the list empty.
        ASSERT_EQ(shown.size(), c.warned ? 1u : 0u);
        if (c.warned)
        {
            // The warning carries the name of the item as its title.
            EXPECT_EQ(shown[0].title, "Lead Tone");
            EXPECT_EQ(shown[0].icon, Icon::WarningIcon);
        }
        item->Release();
    }
    // A null item is refused even though a user is logged in.
    EXPECT_FALSE(DialogManager::checkUpload(nullptr, true, true));
}

// The item has no author, so a logged-in user could upload it; here the missing login alone
// refuses it. The box stays away although showAlert is true.
TEST_F(CatalogueTest, CheckUploadRefusesEveryItemWhileNobodyIsLoggedInWithoutABox)
{
    juce::XmlElement element("Item");
    element.setAttribute("Type", "Music");
    auto* item = new CTUItemData(element);
    int boxes = 0;
    DialogManager::setAnswerer([&](Tumbra::AlertBox&) { ++boxes; return 0; });
    EXPECT_FALSE(DialogManager::checkUpload(item, true, true));
    EXPECT_EQ(boxes, 0);
    item->Release();
}
} // namespace
} // namespace dialogtest
