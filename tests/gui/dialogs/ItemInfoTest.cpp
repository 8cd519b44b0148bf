// The item information dialog against the real library, effect manager and
// GUI manager in a fresh home; the song player is a stand-in behind the
// dialog's player door, the online exchange a recording client of the
// search manager.
#include "tests/gui/dialogs/AlertFixture.h"

#include "app/shell/services/GuiManager.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/ItemInfo.h"
#include "gui/dialogs/ItemInfoView.h"
#include "gui/toolkit/FontManager.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TUOnLineSearchClient.h"
#include "library/TUSearchManager.h"
#include "tests/support/ExchangeService.h"
#include "tests/support/ScopedEnvironment.h"

namespace dialogtest
{
namespace
{
using Tumbra::DialogManager;
using M = CTULibraryManager;

// The number becomes 32 hexadecimal digits, so uuid(10) is 31 zeros short of nothing but its last
// digit, an "a". Different numbers give different identifiers, and a test must not use one number
// for two items.
juce::Uuid uuid(int n)
{
    return Tumbra::IdentifierFromText(juce::String::toHexString(n).paddedLeft('0', 32));
}

// A missing attribute reads as empty text here, just like one that is present but empty. Tests
// that must tell the two apart ask hasAttribute instead.
juce::String attr(CTULibData* node, const char* name)
{
    return node->GetXml()->getStringAttribute(name);
}

// Keeps a copy of every element posted for upload.
class RecordingClient : public CTUOnLineClient
{
public:
    // Holds the fixture's vector by reference while the search manager owns the client, so the
    // manager has to be destroyed before the vector goes. TearDown sees to that.
    explicit RecordingClient(std::vector<std::unique_ptr<juce::XmlElement>>& posted) : m_posted(posted) {}
    void SetListener(CTUOnLineClientListener*) override {}
    void Search(const juce::String&, const juce::Uuid&, const juce::String&, int, int, int) override {}
    void Post(const std::vector<juce::XmlElement*>& items) override
    {
        // The elements are copied because the pointers are only lent for the call, while the tests
        // look at the posted items after the click has been handled.
        for (auto* item : items)
            m_posted.push_back(std::make_unique<juce::XmlElement>(*item));
    }
    void UpDownloadCount(const juce::String&) override {}
    bool IsSearching() const override { return false; }

private:
    std::vector<std::unique_ptr<juce::XmlElement>>& m_posted;
};

// The song in the player: a library song, or none.
class StandInPlayer : public Tumbra::ItemInfoPlayer
{
public:
    // Not owned: it points to an item that addItem put in the library. Null stands for an empty
    // player, and the identifiers below are then the null one.
    CTUItemData* song = nullptr;
    int attributeUpdates = 0;

    juce::Uuid GetSongID() override { return song != nullptr ? song->GetID() : juce::Uuid::null(); }
    juce::Uuid GetSongOriginalID() override { return song != nullptr ? song->GetOriginalID() : juce::Uuid::null(); }
    // Only counts the calls, so that a test can tell whether an edit was passed on to the player.
    // The item it is given is not looked at.
    void updateSongAttributes(CTUItemData*) override { ++attributeUpdates; }
    CTUItemData* saveInformation() override
    {
        // Hands out a copy made with a null identifier, not the library song itself, so a change
        // to the result does not reach the item the test goes on checking. With no song there is
        // nothing to hand out.
        return song != nullptr ? dynamic_cast<CTUItemData*>(CTULibData::CreateCopy(song, juce::Uuid::null())) : nullptr;
    }
};

// Records the identifiers the library asks its views to show, in order and with repeats, so that
// comparing the whole vector also catches a second, unwanted request.
class ShownItems : public CTULibraryListener
{
public:
    std::vector<juce::Uuid> shown;
    void OnTULibraryItemRequiredToShow(CTULibraryManager*, const juce::Uuid& id) override { shown.push_back(id); }
};

class ItemInfoTest : public AlertTest
{
protected:
    void SetUp() override
    {
        // The program item types are registered before the effect manager is initialized and the
        // library loaded, so both steps find them in place.
        Tumbra::RegisterProgramItems();
        GuiManager::CreateInstance();
        effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
        ASSERT_TRUE(effects->initialize());
        library = M::CreateInstance();
        library->Load();
        library->AddListener(&shownItems);
        CGRVSingleton<CTUSearchManager>::CreateInstance()->SetOnLineClient(std::make_unique<RecordingClient>(posted));
        Tumbra::ItemInfoPlayer::instance = &player;
        // This is the user the tests expect wherever the dialog signs an item. A test of the
        // logged-out case calls logOut itself.
        logIn("alice");
    }

    void TearDown() override
    {
        // The static pointer is cleared first because it refers to a member of this fixture. The
        // search manager goes next, taking the recording client with it while posted is still
        // alive, and the listener is removed while the library still exists.
        Tumbra::ItemInfoPlayer::instance = nullptr;
        CGRVSingleton<CTUSearchManager>::DestroyInstance();
        library->RemoveListener(&shownItems);
        M::DestroyInstance();
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        GuiManager::DestroyInstance();
        FontManager::release();
    }

    // Adds an item built from XML to the library and returns it, or null if the result is not a
    // CTUItemData. The identifier and the original identifier are the same, so a copy that gets a
    // new identifier can still be traced to its source.
    CTUItemData* addItem(int n, const juce::String& type, const juce::StringPairArray& attributes = {})
    {
        juce::XmlElement element("Item");
        element.setAttribute("ID", Tumbra::IdentifierToText(uuid(n)));
        element.setAttribute("OriginalID", Tumbra::IdentifierToText(uuid(n)));
        element.setAttribute("Type", type);
        element.setAttribute("Name", type + " " + juce::String(n));
        // Set after the defaults, so a caller's value wins: passing "Name" replaces the generated
        // "Music 31".
        for (const auto& key : attributes.getAllKeys())
            element.setAttribute(key, attributes[key]);
        // Only programs get the version here. A song has none, so a version found on an uploaded
        // song was put there by the upload.
        if (type.startsWith("Effect") || type.startsWith("QXR"))
            element.setAttribute("TumbraVersion", "3.05.0");
        return dynamic_cast<CTUItemData*>(library->AddItem(element, nullptr, false, true));
    }

    // The dialog for the item, as an opener builds it.
    static std::unique_ptr<ItemInfo> open(CTUItemData* item, int action)
    {
        // The action is 0 for editing, 1 for saving and 2 for uploading, which gives the main
        // button the caption OK, Save or Upload.
        return ItemInfo::create(item, 1, action, juce::Uuid::null());
    }

    // triggerClick only posts the click, so the message loop has to run before anything happens.
    // When this returns, the button's handler has had 50 ms to run, along with any question
    // answered on the way.
    static void press(juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    CTUEffectManager* effects = nullptr;
    M* library = nullptr;
    ShownItems shownItems;
    StandInPlayer player;
    std::vector<std::unique_ptr<juce::XmlElement>> posted;
};

TEST_F(ItemInfoTest, OnlySongsAndProgramsOpenADialog)
{
    EXPECT_EQ(open(nullptr, 0), nullptr);
    juce::XmlElement element("Item");
    element.setAttribute("Type", "Rhythm");
    // This item is never added to the library, so the test holds it itself and has to release it
    // after use.
    auto* other = new CTUItemData(element);
    EXPECT_EQ(open(other, 0), nullptr);
    other->Release();
    // The length of the type name gives each item its own number: 6 for "Music", 11 for
    // "Effect_300" and 8 for "QXR_300". Each dialog is a temporary and is gone before the next one
    // opens.
    for (const char* type : { "Music", "Effect_300", "QXR_300" })
        EXPECT_NE(open(addItem(1 + (int) juce::String(type).length(), type), 0), nullptr) << type;
}

TEST_F(ItemInfoTest, TheAuthorLineNamesTheUserForSavesAndUploadsAndTheAuthorOtherwise)
{
    struct Row
    {
        const char* author;
        int action;
        bool loggedIn;
        const char* shown;
    };
    // Saving and uploading show the user even when another author is stored. Editing shows the
    // stored author, falls back to the user when that is empty, and shows nothing when nobody is
    // logged in either.
    const Row rows[] = {
        { "bob", 2, true, "alice" }, { "bob", 1, true, "alice" }, { "bob", 0, true, "bob" },
        { "", 0, true, "alice" },    { "", 0, false, "" },        { "bob", 0, false, "bob" },
    };
    int n = 10;
    for (const auto& row : rows)
    {
        // Nothing logs the user in again, so the logged-out rows have to stay at the end of the
        // table.
        if (!row.loggedIn)
            logOut();
        juce::StringPairArray attributes;
        attributes.set("Author", row.author);
        auto dialog = open(addItem(++n, "Effect_300", attributes), row.action);
        EXPECT_EQ(dialog->getAuthorLabel().getText(), row.shown) << row.author << " " << row.action;
        EXPECT_EQ(dialog->getByLabel().getText(), "by");
        // Without an author the title is the name alone.
        EXPECT_EQ(dialog->getByLabel().isVisible(), juce::String(row.shown).isNotEmpty()) << row.author;
        EXPECT_EQ(dialog->getNameLabel().getText(), "Effect_300 " + juce::String(n));
    }
}

// A song's page leaves its song-name row out: the rows below move up under
// the name, each with its caption, so that no empty band stands between Name
// and Artist; and its field captions read at the fields' size.
TEST_F(ItemInfoTest, TheSongPageLeavesOutItsSongRowAndCaptionsItsFieldsReadably)
{
    auto dialog = open(addItem(40, "Music"), 0);
    auto* page = dialog->getContent().getKindPage();
    ASSERT_NE(page, nullptr);
    auto* view = dynamic_cast<ItemInfoView*>(page);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getField(ItemInfoView::kSongName).isVisible());
    const auto& name = view->getField(ItemInfoView::kName);
    const auto& artist = view->getField(ItemInfoView::kArtist);
    const auto& guitarist = view->getField(ItemInfoView::kGuitarist);
    // On a program's page the same field stands at 154, as checked below. The difference of 36 is
    // one whole row: a field 24 high and the gap of 12 that the next line measures.
    EXPECT_EQ(artist.getY(), 118) << "the artist takes the song name's place";
    EXPECT_EQ(guitarist.getY() - artist.getBottom(), 12);
    EXPECT_EQ(view->getField(ItemInfoView::kComment).getBottom(), 383) << "the comment takes the room freed";

    // Each caption in the picture stands beside its field, and nothing but
    // the page lies between the name's row and the artist's.
    const auto picture = page->createComponentSnapshot(page->getLocalBounds(), true);
    // A pixel left of the captions gives the bare background colour. Whatever differs from it in
    // the caption columns counts as ink, so the check needs no knowledge of the letters or their
    // colour.
    const auto plate = picture.getPixelAt(3, name.getBottom() + 4);
    // Counts the pixel rows from top up to, but not including, bottom that have at least one inked
    // pixel in columns 14 to 93. A row's scan stops at its first hit, so the result is a height,
    // not an amount of ink.
    const auto inkRows = [&](int top, int bottom) {
        int rows = 0;
        for (int y = top; y < bottom; ++y)
        {
            bool ink = false;
            for (int x = 14; x < 94 && !ink; ++x)
                ink = picture.getPixelAt(x, y) != plate;
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    // A caption left behind by the hidden song-name row would show up here as inked rows.
    EXPECT_EQ(inkRows(name.getBottom() + 1, artist.getY() - 1), 0);
    for (const auto* field : { &name, &artist, &guitarist })
        EXPECT_GE(inkRows(field->getY(), field->getBottom()), 9) << "a caption beside the field at " << field->getY();

    // A program's page keeps the row.
    auto program = open(addItem(41, "Effect_300"), 0);
    auto* programView = dynamic_cast<ItemInfoView*>(program->getContent().getKindPage());
    ASSERT_NE(programView, nullptr);
    EXPECT_TRUE(programView->getField(ItemInfoView::kSongName).isVisible());
    EXPECT_EQ(programView->getField(ItemInfoView::kArtist).getY(), 154);

    // The "Artist" caption, left of its field at (98, 154, ..., 24).
    const auto background = CGRVResource::sm_pInstance->LoadImage("BackgroundItemInfo", "png");
    ASSERT_TRUE(background.isValid());
    const auto backgroundPlate = background.getPixelAt(3, 160);
    // The start values lie outside the scanned rows, so the first inked pixel replaces both. If
    // there is none, bottom stays at -1 and the assertion below stops the test before a height is
    // worked out from them.
    int top = 1000, bottom = -1;
    for (int y = 150; y < 182; ++y)
        for (int x = 4; x < 96; ++x)
            if (background.getPixelAt(x, y) != backgroundPlate)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, 0) << "no caption";
    // Both ends are inked rows, hence the added one: letters from row 160 to row 168 are 9 high
    // and just pass.
    EXPECT_GE(bottom - top + 1, 9) << "the caption's letters from top to baseline";
}

TEST_F(ItemInfoTest, TheFrameTakesTheKindPagesSizeAndButtonsByAction)
{
    const char* captions[] = { "OK", "Save", "Upload" };
    for (int action = 0; action < 3; ++action)
    {
        // The dialog lives for one pass only. The flag checked at the end of each pass is
        // therefore set by a living dialog, and the check after the loop shows that destroying the
        // last one clears it.
        auto dialog = open(addItem(20 + action, "QXR_300"), action);
        EXPECT_GE(dialog->getWidth(), 485);
        EXPECT_GE(dialog->getHeight(), 420);
        EXPECT_EQ(dialog->getMainButton().getButtonText(), captions[action]);
        EXPECT_TRUE(dialog->getMainButton().isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
        // The button is placed from the right and bottom edges, so it follows the size of the
        // page. In a dialog of 485 by 420 it would stand at (257, 383).
        EXPECT_EQ(dialog->getMainButton().getBounds(),
                  juce::Rectangle<int>(dialog->getWidth() - 228, dialog->getHeight() - 37, 100, 25));
        // The Free Form button stays in that row when the pages are laid out again.
        dialog->getContent().resized();
        EXPECT_EQ(dialog->getContent().getFreeformButton()->getBounds(),
                  juce::Rectangle<int>(97, dialog->getHeight() - 37, 100, 25));
        EXPECT_EQ(GuiManager::sm_pInstance->isItemInfoShown(), true);
    }
    EXPECT_FALSE(GuiManager::sm_pInstance->isItemInfoShown());
}

TEST_F(ItemInfoTest, TypingANameRetitlesTheDialogAndMovesTheAuthorLine)
{
    auto dialog = open(addItem(30, "Effect_300"), 0);
    // Lays the title line out for the first name, so that the position taken next is a settled one
    // to compare with.
    dialog->resized();
    const int before = dialog->getByLabel().getX();
    auto& name = dialog->getContent().getKindPage()->getField(ItemInfoView::kName);
    // The second argument asks for a change notice, as typing would give. The title follows that
    // notice, so the message loop runs before the labels are read. Tests that only need the value
    // pass false.
    name.setText("A much longer program name", true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(dialog->getNameLabel().getText(), "A much longer program name");
    EXPECT_GT(dialog->getByLabel().getX(), before);
    EXPECT_EQ(dialog->getAuthorLabel().getX(), dialog->getByLabel().getRight());
}

// A name longer than the title line is cut inside the dialog, where its
// label ends it with an ellipsis, and the author after it stays whole.
TEST_F(ItemInfoTest, ALongNameIsCutInsideTheTitleLine)
{
    juce::StringPairArray attributes;
    attributes.set("Name", juce::String::repeatedString(juce::CharPointer_UTF8("\xe5\xa4\x9c\xe6\x98\x8e\xe3\x81\x91"), 30));
    attributes.set("Author", "sam");
    auto dialog = open(addItem(31, "Music", attributes), 0);
    dialog->resized();
    const auto& name = dialog->getNameLabel();
    const auto& author = dialog->getAuthorLabel();
    // The label is narrower than its text, so the name really is cut. The next check keeps it from
    // being squeezed to almost nothing, and the last two require the author to end inside the
    // dialog at its full width.
    EXPECT_LT(name.getWidth(), name.getFont().getStringWidthFloat(name.getText()));
    EXPECT_GT(name.getWidth(), dialog->getWidth() / 3);
    EXPECT_LE(author.getRight(), dialog->getWidth());
    EXPECT_GE(author.getWidth(), author.getFont().getStringWidthFloat("sam"));
}

TEST_F(ItemInfoTest, TheFreeFormChoiceIsKeptForTheNextDialogUntilARestart)
{
    auto* item = addItem(40, "Music");
    {
        auto dialog = open(item, 0);
        EXPECT_TRUE(dialog->getContent().getKindPage()->isVisible());
        EXPECT_FALSE(dialog->getContent().getFreeformPage()->isVisible());
        press(*dialog->getContent().getFreeformButton());
        EXPECT_TRUE(dialog->getContent().getFreeformPage()->isVisible());
        EXPECT_FALSE(dialog->getContent().getKindPage()->isVisible());
    }
    {
        // Another kind of item and another action, to show that the choice belongs to neither of
        // them.
        auto dialog = open(addItem(41, "Effect_300"), 1);
        EXPECT_TRUE(dialog->getContent().getFreeformPage()->isVisible());
    }
    // A new GuiManager stands for the restart. The dialogs above are closed by then, and the
    // choice does not outlive the old instance, so the next dialog opens on the page for its kind
    // again.
    GuiManager::DestroyInstance();
    GuiManager::CreateInstance();
    auto dialog = open(item, 0);
    EXPECT_TRUE(dialog->getContent().getKindPage()->isVisible());
}

TEST_F(ItemInfoTest, SavesAndUploadsOfAProgramWithoutSongInformationShowTheSongInThePlayer)
{
    juce::StringPairArray songInfo;
    songInfo.set("Artist", "The Band");
    songInfo.set("Guitarist", "Jo");
    songInfo.set("Album", "First");
    songInfo.set("Comment", "live take");
    songInfo.set("Description", "from the song");
    player.song = addItem(50, "Music", songInfo);

    juce::StringPairArray composer;
    composer.set("Composer", "Someone");
    struct Row
    {
        const char* name;
        int action;
        CTUItemData* program;
        bool borrowed;
    };
    // Borrowing needs both an action other than editing and a program with no song information of
    // its own. The last row shows that a single field, the composer, is enough to keep the song's
    // name, artist and comment out.
    const Row rows[] = {
        { "save", 1, addItem(51, "Effect_300"), true },
        { "upload", 2, addItem(52, "QXR_300"), true },
        { "edit", 0, addItem(53, "Effect_300"), false },
        { "composer set", 1, addItem(54, "Effect_300", composer), false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto dialog = open(row.program, row.action);
        auto& page = *dialog->getContent().getKindPage();
        // The program's name is its own in every row. The song's name goes into the separate
        // song-name field.
        EXPECT_EQ(page.getField(ItemInfoView::kName).getText(), row.program->GetName(false));
        EXPECT_EQ(page.getField(ItemInfoView::kSongName).getText(), row.borrowed ? "Music 50" : "");
        EXPECT_EQ(page.getField(ItemInfoView::kArtist).getText(), row.borrowed ? "The Band" : "");
        EXPECT_EQ(page.getField(ItemInfoView::kComment).getText(), row.borrowed ? "live take" : "");
        // The description is decided separately from the other fields: the program with a composer
        // borrows no artist, yet still shows the song's description, because here only the action
        // counts.
        EXPECT_EQ(dialog->getContent().getFreeformPage()->getDescription().getText(),
                  row.action != 0 ? "from the song" : "");
    }
}

TEST_F(ItemInfoTest, EditingWritesOnlyChangedFieldsAndNeverEmptiesTheName)
{
    auto* song = addItem(60, "Music");
    // With the edited song also in the player, an edit that is written has to reach the player.
    // The counter can then show both that the first apply passes nothing on and that the second
    // does so once.
    player.song = song;
    auto dialog = open(song, 0);
    auto& page = *dialog->getContent().getKindPage();
    // For a song, its name is the song name, so the second field for it cannot be edited.
    EXPECT_FALSE(page.getField(ItemInfoView::kSongName).isEnabled());

    // The name cleared, nothing else: nothing is written, nothing follows.
    page.getField(ItemInfoView::kName).setText("", false);
    dialog->apply();
    EXPECT_EQ(attr(song, "Name"), "Music 60");
    EXPECT_FALSE(song->GetXml()->hasAttribute("DateModified"));
    EXPECT_FALSE(song->GetXml()->hasAttribute("Artist"));
    EXPECT_EQ(player.attributeUpdates, 0);

    // Only the comment: written, and the edit runs once.
    page.getField(ItemInfoView::kComment).setText("new comment", false);
    dialog->apply();
    EXPECT_EQ(attr(song, "Comment"), "new comment");
    EXPECT_EQ(attr(song, "Author"), "alice");
    EXPECT_TRUE(song->GetXml()->hasAttribute("DateModified"));
    EXPECT_FALSE(song->GetXml()->hasAttribute("Artist"));
    EXPECT_EQ(player.attributeUpdates, 1);
}

TEST_F(ItemInfoTest, AnEditedItemThatIsNotCurrentLeavesThePlayerAndTheEditBufferAlone)
{
    player.song = addItem(70, "Music");
    auto* other = addItem(71, "Music");
    auto dialog = open(other, 0);
    dialog->getContent().getKindPage()->getField(ItemInfoView::kArtist).setText("Other Band", false);
    dialog->apply();
    EXPECT_EQ(player.attributeUpdates, 0);
    EXPECT_EQ(attr(other, "Artist"), "Other Band");

    auto* current = addItem(72, "Effect_300");
    // Making a program current gives the effect manager a working item, the edit buffer, which is
    // a different object from the stored program. The checks below read the working item to see
    // whether an edit of a stored program reached it.
    ASSERT_TRUE(effects->SetGuitarProgram(current, true));
    auto* notCurrent = addItem(73, "Effect_300");
    auto programDialog = open(notCurrent, 0);
    programDialog->getContent().getKindPage()->getField(ItemInfoView::kArtist).setText("Elsewhere", false);
    programDialog->apply();
    EXPECT_NE(attr(effects->GetWorkingGuitarItem(), "Artist"), "Elsewhere");

    // Opened on the stored program, not on the working item, so finding "Here" in the working item
    // shows that the edit was carried across.
    auto currentDialog = open(current, 0);
    currentDialog->getContent().getKindPage()->getField(ItemInfoView::kArtist).setText("Here", false);
    currentDialog->apply();
    EXPECT_EQ(attr(effects->GetWorkingGuitarItem(), "Artist"), "Here");
    // From the list the program itself gets no modification date.
    EXPECT_FALSE(current->GetXml()->hasAttribute("DateModified"));
}

TEST_F(ItemInfoTest, SaveAsAddsTheProgramToItsMasterListMakesItCurrentAndRevealsIt)
{
    struct Row
    {
        const char* type;
        const char* autoChange; // null: absent
        const char* expected;   // null: absent
    };
    // Saving turns AutoChange off in the new program. A guitar program without the attribute stays
    // without it, while a QXR program ends up with "0" even when the test sets nothing.
    const Row rows[] = {
        { "Effect_300", "1", "0" },  { "Effect_300", "0", "0" },   { "Effect_300", nullptr, nullptr },
        { "QXR_300", nullptr, "0" }, { "QXR_300", "1", "0" },
    };
    int n = 80;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(juce::String(row.type) + " " + (row.autoChange ? row.autoChange : "-"));
        const bool guitar = juce::String(row.type).startsWith("Effect");
        auto* program = addItem(++n, row.type);
        if (guitar)
            ASSERT_TRUE(effects->SetGuitarProgram(program, true));
        else
            ASSERT_TRUE(effects->SetQXRProgram(program, true));
        CTUItemData* working = guitar ? static_cast<CTUItemData*>(effects->GetWorkingGuitarItem())
                                      : static_cast<CTUItemData*>(effects->GetWorkingQXRItem());
        // Set on the working item after the program was made current, because that is the item the
        // dialog saves from. The stored program does not get the value.
        if (row.autoChange != nullptr)
            working->GetXml()->setAttribute("AutoChange", row.autoChange);
        auto* master = library->GetMasterSourceList(row.type);
        const int before = master->GetNumChildren();

        auto dialog = open(working, 1);
        dialog->getContent().getKindPage()->getField(ItemInfoView::kName).setText("Saved copy", false);
        // Drops what earlier rows and the preparation of this one may have recorded, so that the
        // exact comparison below covers the save alone.
        shownItems.shown.clear();
        press(dialog->getMainButton());

        ASSERT_EQ(master->GetNumChildren(), before + 1);
        // The new program is expected at the end of its master list, so the last child is the one
        // just saved.
        auto* added = master->GetChild(master->GetNumChildren() - 1);
        EXPECT_NE(added->GetID(), program->GetID());
        EXPECT_EQ(added->GetName(false), "Saved copy");
        EXPECT_EQ(attr(added, "Author"), "alice");
        if (row.expected != nullptr)
            EXPECT_EQ(attr(added, "AutoChange"), row.expected);
        else
            EXPECT_FALSE(added->GetXml()->hasAttribute("AutoChange"));
        // Asked for again, since saving makes the new program current and the pointer taken before
        // the click no longer stands for the current one.
        auto* current = guitar ? static_cast<CTUItemData*>(effects->GetWorkingGuitarItem())
                               : static_cast<CTUItemData*>(effects->GetWorkingQXRItem());
        EXPECT_EQ(current->GetID(), added->GetID());
        EXPECT_EQ(library->GetSelectedLibrary(), master);
        EXPECT_EQ(shownItems.shown, std::vector<juce::Uuid> { added->GetID() });
        EXPECT_EQ(attr(program, "Name"), juce::String(row.type) + " " + juce::String(n)); // the stored one stays
    }
}

TEST_F(ItemInfoTest, UploadOfAnEditedProgramFollowsTheAnswerToTheQuestion)
{
    struct Row
    {
        const char* name;
        const char* type;
        int answer;
        bool uploaded;
        bool overwritten; // the stored program took the edits
        bool addedCopy;   // a new program in the master list
    };
    const Row rows[] = {
        { "overwrite", "Effect_300", DialogManager::kOverwriteAndUpload, true, true, false },
        { "save as", "Effect_300", DialogManager::kSaveAsAndUpload, true, false, true },
        { "cancel", "Effect_300", DialogManager::kCancel, false, false, false },
    };
    int n = 90;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto* stored = addItem(++n, row.type);
        ASSERT_TRUE(effects->SetGuitarProgram(stored, true));
        CTUItemData* working = effects->GetWorkingGuitarItem();
        // The edited mark is what brings up the question. Without it the upload goes straight
        // through, as the next test shows.
        effects->GetWorkingGuitarItem()->setEdited(true);
        auto* master = library->GetMasterSourceList(row.type);
        const int before = master->GetNumChildren();
        posted.clear();
        int questions = 0;
        // Answers in place of the user with the box's result: 1 overwrites, 2 saves as a new
        // program and 0 cancels. It refers to this pass's counter and row, so every pass installs
        // its own.
        DialogManager::setAnswerer([&](Tumbra::AlertBox&) {
            ++questions;
            return row.answer == DialogManager::kOverwriteAndUpload ? 1
                   : row.answer == DialogManager::kSaveAsAndUpload  ? 2
                                                                    : 0;
        });

        auto dialog = open(working, 2);
        dialog->getContent().getKindPage()->getField(ItemInfoView::kArtist).setText("Uploader", false);
        press(dialog->getMainButton());

        EXPECT_EQ(questions, 1);
        EXPECT_EQ(posted.size(), row.uploaded ? 1u : 0u);
        // Each check compares two truth values, so it covers both directions: the stored program
        // must take the edits when overwritten and must stay free of them when saved as a copy or
        // cancelled.
        EXPECT_EQ(attr(stored, "Author") == "alice", row.overwritten);
        EXPECT_EQ(attr(stored, "Artist") == "Uploader", row.overwritten);
        EXPECT_EQ(stored->GetXml()->hasAttribute("DateModified"), row.overwritten);
        EXPECT_EQ(master->GetNumChildren(), before + (row.addedCopy ? 1 : 0));
        if (row.uploaded)
        {
            // Even after overwriting, the uploaded program has an identifier of its own and does
            // not share the one in the library.
            EXPECT_NE(posted[0]->getStringAttribute("ID"), attr(working, "ID"));
            EXPECT_EQ(posted[0]->getStringAttribute("Author"), "alice");
            EXPECT_EQ(posted[0]->getStringAttribute("Artist"), "Uploader");
        }
    }
}

TEST_F(ItemInfoTest, AnUneditedProgramIsUploadedWithoutAQuestionAsACopyWithANewIdentifier)
{
    auto* stored = addItem(100, "Effect_300");
    ASSERT_TRUE(effects->SetGuitarProgram(stored, true));
    auto* working = effects->GetWorkingGuitarItem();
    int questions = 0;
    // If a question did come up, this would answer it with cancel, so the missing upload would
    // fail the test along with the counter.
    DialogManager::setAnswerer([&](Tumbra::AlertBox&) { ++questions; return 0; });
    auto dialog = open(working, 2);
    press(dialog->getMainButton());
    EXPECT_EQ(questions, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0]->getStringAttribute("ID"), attr(working, "ID"));
    // The original identifier is kept, so the uploaded copy can still be traced to the program it
    // came from. A song's upload leaves it out, as the next test checks.
    EXPECT_EQ(posted[0]->getStringAttribute("OriginalID"), attr(working, "OriginalID"));
    EXPECT_EQ(attr(working, "Author"), "alice");
}

TEST_F(ItemInfoTest, ASongUploadSendsAnOnlineCopySignedByTheUser)
{
    juce::StringPairArray song;
    song.set("Path", "/home/someone/Music/song.wav");
    song.set("Author", "alice");
    player.song = addItem(110, "Music", song);
    auto dialog = open(player.song, 2);
    press(dialog->getMainButton());

    ASSERT_EQ(posted.size(), 1u);
    const auto& up = *posted[0];
    EXPECT_EQ(up.getStringAttribute("Place"), "Online");
    EXPECT_FALSE(up.hasAttribute("OriginalID"));
    // The path names a place on the user's own disk and does not belong in the online copy.
    EXPECT_FALSE(up.hasAttribute("Path"));
    EXPECT_NE(up.getStringAttribute("ID"), attr(player.song, "ID"));
    // The identifier is sent as plain lower-case hexadecimal: 32 digits with no dashes or braces.
    EXPECT_EQ(up.getStringAttribute("ID").length(), 32);
    EXPECT_EQ(up.getStringAttribute("ID"), up.getStringAttribute("ID").toLowerCase());
    EXPECT_EQ(up.getStringAttribute("Author"), "alice");
    EXPECT_EQ(up.getStringAttribute("SongName"), "Music 110");
    EXPECT_EQ(up.getStringAttribute("TumbraVersion"), "3.05.0");
    EXPECT_EQ(attr(player.song, "Author"), "alice");
    EXPECT_TRUE(player.song->GetXml()->hasAttribute("DateModified"));
}

TEST_F(ItemInfoTest, TheFreeFormPageWritesTheBorrowedDescriptionIntoTheSavedProgram)
{
    juce::StringPairArray songInfo;
    songInfo.set("Description", "from the song");
    player.song = addItem(130, "Music", songInfo);
    ASSERT_TRUE(effects->SetGuitarProgram(addItem(131, "Effect_300"), true));
    auto* working = effects->GetWorkingGuitarItem();
    auto dialog = open(working, 1);
    EXPECT_EQ(dialog->getContent().getFreeformPage()->getDescription().getText(), "from the song");
    // Nobody has typed the description. Although it was only borrowed for display, saving writes
    // it both into the item the dialog was opened on and into the new current program.
    press(dialog->getMainButton());
    EXPECT_EQ(attr(working, "Description"), "from the song");
    EXPECT_NE(effects->GetWorkingGuitarItem(), working); // saved as a new current program
    EXPECT_EQ(attr(effects->GetWorkingGuitarItem(), "Description"), "from the song");
}

// Cancel changes nothing and hands control back to the opener.
class Opener : public juce::Component, public Tumbra::ItemInfoOpener
{
public:
    int exits = 0;
    void exitItemInfo() override { ++exits; }
};

TEST_F(ItemInfoTest, CancelWritesNothingAndBothButtonsHandBackToTheOpener)
{
    auto* song = addItem(120, "Music");
    // Declared before the dialog so that it outlives it, since the dialog keeps a pointer to it.
    Opener opener;
    auto dialog = open(song, 0);
    dialog->opener = &opener;
    dialog->getContent().getKindPage()->getField(ItemInfoView::kArtist).setText("Not kept", false);
    // This opener only counts and does not destroy the dialog as it is handed back, which lets the
    // test go on using the same dialog, with the typed artist still in its field.
    press(dialog->getCancelButton());
    EXPECT_EQ(opener.exits, 1);
    EXPECT_FALSE(song->GetXml()->hasAttribute("Artist"));
    // Closing through the GUI manager takes the same way back to the opener as the buttons do.
    GuiManager::sm_pInstance->closeItemInfo();
    EXPECT_EQ(opener.exits, 2);
    press(dialog->getMainButton());
    EXPECT_EQ(opener.exits, 3);
    EXPECT_EQ(attr(song, "Artist"), "Not kept");
}
} // namespace
} // namespace dialogtest

namespace dialogtest
{
namespace
{
// The same dialog with the search manager's real online client, posting to
// the stand-in exchange service on loopback.
class ItemInfoExchangeTest : public ItemInfoTest
{
protected:
    void SetUp() override
    {
        // The base set-up installs the recording client, which the last line here replaces with
        // the real one. posted therefore stays empty in these tests, and uploads are read from the
        // service.
        ItemInfoTest::SetUp();
        service.addAccount("alice", "secret");
        // Drops any earlier instance, so the one used from here on is created with the service's
        // addresses already in the environment. The account has to exist before the user is
        // updated with it.
        Tumbra::TumbraOnlineAPI::deleteInstance();
        ASSERT_EQ(Tumbra::TumbraOnlineAPI::getInstance()->getUser()->update("alice", "secret"), 202);
        CGRVSingleton<CTUSearchManager>::sm_pInstance->SetOnLineClient(std::make_unique<CTUOnLineSearchClient>());
    }

    // Runs the message loop in steps of 10 ms until an upload arrives, for about ten seconds at
    // most. Null means that none came or that the first one is not valid XML, so callers have to
    // check the result.
    std::unique_ptr<juce::XmlElement> waitForUpload()
    {
        for (int waited = 0; waited < 10000 && service.uploads().empty(); waited += 10)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        const auto uploads = service.uploads();
        return uploads.empty() ? nullptr : juce::parseXML(juce::String::fromUTF8(uploads[0].c_str()));
    }

    // Declared first because the variables below take their values from it. Members are built
    // before SetUp runs and destroyed in reverse order, so the service is there for as long as the
    // variables point to it.
    tumbra::test::ExchangeService service { tumbra::test::homeFolder().getChildFile("tls") };
    tumbra::test::ScopedEnvironment address { TUOnLineRequest::kAddressVariable, service.address() };
    tumbra::test::ScopedEnvironment secureAddress { TUOnLineRequest::kSecureAddressVariable,
                                                    service.secureAddress() };
    tumbra::test::ScopedEnvironment caFile { TUOnLineRequest::kCaFileVariable, service.caFile() };
    // Keeps a proxy configured on the machine from catching the requests meant for loopback.
    tumbra::test::ScopedEnvironment noProxy { "no_proxy", std::string("127.0.0.1") };
};

TEST_F(ItemInfoExchangeTest, ASongUploadReachesTheServiceAsAnOnlineCopyAndTheLibraryItemIsSigned)
{
    juce::StringPairArray song;
    song.set("Path", "/home/someone/Music/song.wav");
    song.set("Artist", "The Band");
    player.song = addItem(200, "Music", song);
    auto dialog = open(player.song, 2);
    press(dialog->getMainButton());

    const auto document = waitForUpload();
    ASSERT_NE(document, nullptr);
    // The service receives a whole document with the item as a child of its root, whereas the
    // recording client is given the items themselves.
    const auto* up = document->getChildByName("Item");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getStringAttribute("Place"), "Online");
    EXPECT_FALSE(up->hasAttribute("OriginalID"));
    EXPECT_FALSE(up->hasAttribute("Path"));
    EXPECT_NE(up->getStringAttribute("ID"), attr(player.song, "ID"));
    EXPECT_EQ(up->getStringAttribute("Author"), "alice");
    EXPECT_EQ(up->getStringAttribute("SongName"), "Music 200");
    EXPECT_EQ(up->getStringAttribute("TumbraVersion"), "3.05.0");
    EXPECT_EQ(up->getStringAttribute("Artist"), "The Band");
    // The song was added without an author, so this value can only come from the upload.
    EXPECT_EQ(attr(player.song, "Author"), "alice");
    EXPECT_TRUE(player.song->GetXml()->hasAttribute("DateModified"));
}
} // namespace
} // namespace dialogtest
