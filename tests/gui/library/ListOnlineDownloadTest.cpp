// Downloads from the online list into the library: the row action and the
// name cell's button, their questions, what they store and load, and the
// one download count each asks the service for.
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "library/TUGuidManager.h"
#include "tests/gui/library/OnlineListFixture.h"

#include <gmock/gmock.h>

using onlinelisttest::OnlineListTest;

namespace
{
// Each test starts from an open list with a logged-in user and acts through PerformRow (the row
// action) or Download (the button's path). The question boxes are answered by the handler in
// answer, and their texts gather in boxes, so a test sets answer before the call that may ask.
class DownloadTest : public OnlineListTest
{
protected:
    DownloadTest()
    {
        logIn();
        table = openList();
    }

    // The list goes here, while the library, the service and the managers of the base fixture
    // still exist.
    ~DownloadTest() override { table.reset(); }

    // The count of downloads the service was asked for, per item.
    std::map<std::string, int> countsAfterQuietTime()
    {
        // Used to show that no further request comes: the wait gives a late one time to arrive.
        // waitForCount cannot show that, since it returns as soon as the number is reached.
        pump(300);
        return service.downloadCounts();
    }

    // An identifier the service has not seen is missing from the map and never matches, so a count
    // of 0 cannot be awaited with this; use countsAfterQuietTime for that.
    bool waitForCount(const char* id, int count)
    {
        return waitFor([&] {
            const auto counts = service.downloadCounts();
            const auto found = counts.find(id);
            return found != counts.end() && found->second == count;
        });
    }

    CTUListData* master(const juce::String& type) { return library->GetMasterSourceList(type); }
    CTUListData* myDownloads()
    {
        return library->GetSpecialSourceListByID(CTULibraryManager::kMyDownloadsID, true);
    }
    // Searches the master list of the type, so a hit means the program itself is stored there and
    // not just shown in the online list.
    CTUItemData* inLibrary(const char* id, const juce::String& type)
    {
        return library->GetItem(juce::Uuid(id), type, master(type), true);
    }
    int row(const juce::String& name) { return rowNamed(*table, name); }
    // Presses the button of the catalogue's download question that gives
    // the code (overwrite, duplicate; anything else cancels).
    void answerDownloadQuestion(int code)
    {
        // The dialog codes are not the numbers the box returns: overwrite becomes 1, duplicate
        // becomes 2 and cancel becomes 0.
        const int button = code == Tumbra::DialogManager::kOverwrite   ? 1
                           : code == Tumbra::DialogManager::kDuplicate ? 2
                                                                       : 0;
        // The handler stays in place after this method returns, so it holds the button by value. A
        // box with another message gets 0, which keeps an unexpected box from being taken for the
        // download question.
        answer = [button](Tumbra::AlertBox& box) {
            return box.getMessage().contains("already in your library") ? button : 0;
        };
    }

    std::unique_ptr<ListOnline> table;
};

TEST_F(DownloadTest, ARowActionAddsTheProgramUnderItsOriginalIdentifierLoadsItAndCountsIt)
{
    const int before = master("Effect")->GetNumChildren();
    table->PerformRow(row("Riff Crunch"));
    // The copy is looked up straight after the call, without pumping, so the row action must store
    // the program before it returns. The count goes out as a request to the service and has to be
    // waited for.
    auto* copy = inLibrary(kRiffOriginal, "Effect");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(master("Effect")->GetNumChildren(), before + 1);
    EXPECT_EQ(copy->GetXml()->getIntAttribute("Downloaded"), 1);
    EXPECT_EQ(copy->GetXml()->getStringAttribute("Place"), "Local");
    // The working item carries the original identifier, the same one the library copy was found
    // under.
    EXPECT_EQ(effects->GetWorkingGuitarItem()->GetID(), juce::Uuid(kRiffOriginal));
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(waitForCount(kRiffOriginal, 1));
    const auto sent = favourites();
    ASSERT_EQ(sent.size(), 1u);
    // The identifier must be the last parameter of the request; anything appended after it would
    // fail here.
    EXPECT_THAT(sent[0], testing::EndsWith(std::string("?id=") + kRiffOriginal));

    // A QXR program goes to its own master list and becomes the current one.
    table->PerformRow(row("Vocal Cut"));
    ASSERT_NE(inLibrary(kQXROriginal, "QXR"), nullptr);
    EXPECT_EQ(effects->GetWorkingQXRItem()->GetID(), juce::Uuid(kQXROriginal));
    EXPECT_TRUE(waitForCount(kQXROriginal, 1));
}

TEST_F(DownloadTest, ASecondRowActionAsksAndDuplicatesOrOverwritesFromTheLibrarysOwnItem)
{
    table->PerformRow(row("Riff Crunch"));
    auto* existing = inLibrary(kRiffOriginal, "Effect");
    ASSERT_NE(existing, nullptr);
    // The row in the online list is still called Riff Crunch, so this name tells later whether a
    // program was taken from the library's item or from the online result.
    existing->GetXml()->setAttribute("Name", "My Riff");
    // A date far in the past makes the change visible even when the whole test runs within one
    // second.
    existing->GetXml()->setAttribute("DateModified", "2000-01-01 00:00:00");
    // Taken after the first download, so the duplicate brings the list to count + 1 and the
    // overwrite must leave it there.
    const int count = master("Effect")->GetNumChildren();

    answerDownloadQuestion(Tumbra::DialogManager::kDuplicate);
    table->PerformRow(row("Riff Crunch"));
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(master("Effect")->GetNumChildren(), count + 1);
    auto* working = effects->GetWorkingGuitarItem();
    // A duplicate gets a new identifier; with the original one it could not be told from the item
    // already stored.
    EXPECT_NE(working->GetID(), juce::Uuid(kRiffOriginal));
    // The duplicate's identifier is not known beforehand, so it is read from the working item. The
    // temporary text lives until the whole expression ends, which keeps the raw pointer valid
    // during the lookup.
    auto* duplicate = inLibrary(Tumbra::IdentifierToText(working->GetID()).toRawUTF8(), "Effect");
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetName(false), "My Riff");

    answerDownloadQuestion(Tumbra::DialogManager::kOverwrite);
    table->PerformRow(row("Riff Crunch"));
    EXPECT_EQ(master("Effect")->GetNumChildren(), count + 1);
    EXPECT_EQ(effects->GetWorkingGuitarItem()->GetID(), juce::Uuid(kRiffOriginal));
    // Overwriting from the row action keeps the library's name and renews the modification date.
    // The cell button differs: its overwrite brings back the online name.
    EXPECT_EQ(existing->GetName(false), "My Riff");
    EXPECT_NE(existing->GetXml()->getStringAttribute("DateModified"), "2000-01-01 00:00:00");
    // The first download, the duplicate and the overwrite make 3, all counted under the original
    // identifier although the duplicate has its own.
    EXPECT_TRUE(waitForCount(kRiffOriginal, 3));

    // Cancel changes nothing and counts nothing.
    answerDownloadQuestion(Tumbra::DialogManager::kCancel);
    table->PerformRow(row("Riff Crunch"));
    EXPECT_EQ(master("Effect")->GetNumChildren(), count + 1);
    // The count already stood at 3 before the cancel, so a wait for 3 would pass at once; the
    // quiet time is what would reveal a fourth request.
    EXPECT_EQ(countsAfterQuietTime()[kRiffOriginal], 3);
}

TEST_F(DownloadTest, ASetNeedsALoadedSongAndPlaysItsFile)
{
    table->PerformRow(row("Live Set"));
    // With no song in the player the row action must stop before anything happens: nothing stored,
    // no song set and no download counted.
    EXPECT_EQ(library->GetItem(juce::Uuid(kSetOriginal), "Music", nullptr, true), nullptr);
    EXPECT_TRUE(player.songsSet.empty());
    EXPECT_TRUE(countsAfterQuietTime().empty());

    // Both the song and its path are needed below: the set is accepted because a song is loaded,
    // and the path is what the stored set must carry.
    player.song = juce::Uuid("ee000000000000000000000000000001");
    player.path = "/home/me/Music/mine.wav";
    table->PerformRow(row("Live Set"));
    auto* set = library->GetItem(juce::Uuid(kSetOriginal), "Music", nullptr, true);
    ASSERT_NE(set, nullptr);
    // The set points at the file of the song loaded here, not at a path from the online result.
    EXPECT_EQ(set->GetXml()->getStringAttribute("Path"), player.path);
    EXPECT_EQ(set->GetXml()->getStringAttribute("Place"), "Local");
    ASSERT_EQ(player.songsSet.size(), 1u);
    // The player is given the identifier of the set, not that of the song that was loaded before.
    EXPECT_EQ(player.songsSet[0], juce::Uuid(kSetOriginal));
    EXPECT_TRUE(waitForCount(kSetOriginal, 1));
}

TEST_F(DownloadTest, NothingIsDownloadedForALocalRowOrWithoutALogin)
{
    const int before = master("Effect")->GetNumChildren();
    // The mark is put on the row's own XML, so the row action sees a result that is already local
    // and must leave the library alone.
    table->GetChildXml(row("Ballad Clean"))->setAttribute("Place", "Local");
    table->PerformRow(row("Ballad Clean"));

    // A wrong password replaces the login made by the constructor. The list is already open, so
    // its rows remain available to act on.
    Tumbra::TumbraOnlineAPI::getInstance()->getUser()->update("alice", "wrong");
    answer = [](Tumbra::AlertBox&) { return 3; }; // the login offer declined
    table->PerformRow(row("Riff Crunch"));
    table->Download(table->GetItem(row("Riff Crunch")));
    // One box for the row action and one for the button's path. The local row before them was
    // handled without a box.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(master("Effect")->GetNumChildren(), before);
    EXPECT_TRUE(countsAfterQuietTime().empty());
}

TEST_F(DownloadTest, TheCellButtonAddsToItsListAndMyDownloadsAndTheRowTurnsLocal)
{
    // The number of entries also serves as the index of the next one: with n entries before the
    // download, the new one is child n.
    const int downloads = myDownloads()->GetNumChildren();
    auto* result = table->GetItem(row("Ballad Clean"));
    // The button stores the program under the identifier of the result, while the row action uses
    // the original identifier. The test needs both: this one to find the item and kBalladOriginal
    // to check where it came from.
    const auto resultId = result->GetOriginal(true)->GetID();
    // The test keeps a reference of its own while the message is built and posted, and gives it
    // back before the message is handled.
    result->Retain();
    // The button posts its message; the list downloads on the message thread.
    table->postMessage(new CTUListCellMessage(result));
    result->Release();
    pump(50);
    auto* added = library->GetItem(resultId, "Effect", master("Effect"), true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetXml()->getStringAttribute("Place"), "Local");
    EXPECT_EQ(added->GetOriginalID(), juce::Uuid(kBalladOriginal));
    EXPECT_EQ(myDownloads()->GetNumChildren(), downloads + 1);
    // My Downloads gets an entry that leads to the item in the master list, not a second copy of
    // the program.
    EXPECT_EQ(myDownloads()->GetChild(downloads)->GetOriginal(true), added);
    EXPECT_EQ(table->GetChildXml(row("Ballad Clean"))->getStringAttribute("Place"), "Local");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CGRVResource::sm_pInstance->GetLocalizedString("NorbSoftwareUpdate_DownloadFinished_Title"));
    EXPECT_TRUE(waitForCount(kBalladOriginal, 1));
    // The row has just turned local; the table needs this time to refresh its cells before the
    // button is looked at.
    pump(100);
    auto* name = dynamic_cast<ListCellLabelOnline*>(table->GetTable()->getCellComponent(10, row("Ballad Clean")));
    ASSERT_NE(name, nullptr);
    // A local row has nothing left to download, so its name cell is still there but without a
    // visible button.
    EXPECT_FALSE(name->GetButton().isVisible());
}

// A program the row action stored under its original identifier is found
// again: the button asks its own question.
TEST_F(DownloadTest, TheCellButtonCopiesUnderANewIdentifierOrOverwritesKeepingTheLibrarys)
{
    table->PerformRow(row("Riff Crunch"));
    auto* existing = inLibrary(kRiffOriginal, "Effect");
    ASSERT_NE(existing, nullptr);
    existing->GetXml()->setAttribute("Name", "My Riff");
    const int count = master("Effect")->GetNumChildren();
    const int downloads = myDownloads()->GetNumChildren();
    std::vector<juce::String> blocks;
    // The question is recognised by its three buttons; other boxes, such as the one at the end of
    // a download, get 0 and leave blocks alone. The texts are read inside the handler because the
    // box is at hand only there. The result is held by value since it is a parameter that ends
    // with this call.
    const auto cellAnswer = [&](int result) {
        answer = [&blocks, result](Tumbra::AlertBox& box) {
            if (box.getButtons().size() != 3)
                return 0;
            blocks.clear();
            for (auto* child : box.getChildren())
                if (auto* text = dynamic_cast<juce::TextEditor*>(child))
                    blocks.push_back(text->getText());
            return result;
        };
    };

    cellAnswer(1); // create a copy
    table->Download(table->GetItem(row("Riff Crunch")));
    // The name shown is the library's, so the user sees which of their programs is affected; the
    // explanation must follow it.
    EXPECT_THAT(blocks, testing::ElementsAre("My Riff", CGRVResource::sm_pInstance->GetLocalizedString(
                                                            "AlertDialogWindow_DownloadFromTumbraNET_Duplicate_Message")));
    ASSERT_EQ(master("Effect")->GetNumChildren(), count + 1);
    // The new identifier is unknown here, so the copy is reached through its entry in My
    // Downloads, the first one added since downloads was read.
    auto* copy = dynamic_cast<CTUItemData*>(myDownloads()->GetChild(downloads)->GetOriginal(true));
    ASSERT_NE(copy, nullptr);
    // The copy is its own original, so a later search by the online program's identifier does not
    // lead to it.
    EXPECT_EQ(copy->GetID(), copy->GetOriginalID());
    EXPECT_NE(copy->GetID(), juce::Uuid(kRiffOriginal));
    EXPECT_EQ(copy->GetXml()->getStringAttribute("Place"), "Local");
    EXPECT_EQ(copy->GetName(false), "Riff Crunch");

    cellAnswer(2); // overwrite
    table->Download(table->GetItem(row("Riff Crunch")));
    // Neither list grows: both totals are those left by the copy, count + 1 and downloads + 1.
    EXPECT_EQ(master("Effect")->GetNumChildren(), count + 1);
    EXPECT_EQ(myDownloads()->GetNumChildren(), downloads + 1);
    EXPECT_EQ(existing->GetID(), juce::Uuid(kRiffOriginal));
    EXPECT_EQ(existing->GetOriginalID(), juce::Uuid(kRiffOriginal));
    // The item is read through the pointer taken before the download, so the overwrite has to
    // change it in place. Its identifiers stay and the online name replaces My Riff.
    EXPECT_EQ(existing->GetName(false), "Riff Crunch");
    EXPECT_EQ(existing->GetXml()->getStringAttribute("Place"), "Local");

    cellAnswer(3); // cancel
    const auto shown = boxes.size();
    table->Download(table->GetItem(row("Riff Crunch")));
    EXPECT_EQ(boxes.size(), shown + 1); // the question only, no finished box
    // The row action, the copy and the overwrite make 3. The wait lets them arrive, and the quiet
    // time after it shows that the cancel adds no fourth.
    EXPECT_TRUE(waitForCount(kRiffOriginal, 3));
    EXPECT_EQ(countsAfterQuietTime()[kRiffOriginal], 3);
}

TEST_F(DownloadTest, AProgramTheLibraryRefusesIsReportedCountedAndKeptOutOfMyDownloads)
{
    // Without a master list for its type the library takes no QXR program.
    library->GetSpecialSourceListByID(CTULibraryManager::kAllQXRsID, true)->GetXml()->removeAttribute("MasterLibrary");
    const int downloads = myDownloads()->GetNumChildren();
    table->Download(table->GetItem(row("Vocal Cut")));
    // The order is fixed: the refusal comes first, and the box that ends the download still
    // follows it.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_IncompatibleProgram_Message"));
    EXPECT_EQ(boxes[1], CGRVResource::sm_pInstance->GetLocalizedString("NorbSoftwareUpdate_DownloadFinished_Title"));
    EXPECT_EQ(myDownloads()->GetNumChildren(), downloads);
    // The service is asked to count the download although the library did not take the program.
    EXPECT_TRUE(waitForCount(kQXROriginal, 1));
}
} // namespace
