// The program toolbars over the real effect manager, with the song player's
// auto-change entries and the dialogs behind doors faked here.
#include "engine/TUAuditionManager.h"
#include "gui/effects/ProgramSelector.h"
#include "gui/effects/ToolbarView.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/effects/ChainFixture.h"

#include <gmock/gmock.h>

namespace
{
// Answers from plain public members that the tests write directly. Changing one of them notifies
// nobody, so a toolbar notices only when it next asks, for example in update().
class FakeSong : public Tumbra::ToolbarSongPlayer
{
public:
    bool isSongEmpty(bool) override { return empty; }
    bool isAuditionPlaying() override { return audition; }
    void setAuditionPlaying(bool playing) override { audition = playing; }
    double getCurrentPosition() override { return position; }
    int GetNumSeqData(bool) override { return (int) entries.size(); }
    Tumbra::AutoChangeEntry GetSeqDataByIndex(int i) override { return entries[(size_t) i]; }
    void RemoveSeqData(int i) override { entries.erase(entries.begin() + i); }
    // Only the time and the two program ids are kept; the numbers and flags are dropped, so no
    // check here can cover them. Entries stay in the order they were added, not sorted by time.
    void AddSeqData(double seconds, const juce::Uuid& guitar, const juce::Uuid& qxr, int, int, bool,
                    bool) override
    {
        entries.push_back({ seconds, guitar, qxr });
    }
    bool empty = true;
    bool audition = false;
    double position = 12.5;
    std::vector<Tumbra::AutoChangeEntry> entries;
};

class FakeDialogs : public Tumbra::ToolbarDialogs
{
public:
    int alertItemOverwrite(const juce::String&) override { return 1; }
    // Counts before answering, so a test can tell a question that was declined from one that was
    // never asked.
    bool alertAutoChangeReplacement() override
    {
        ++replacementQuestions;
        return replace;
    }
    bool checkLogin(bool) override { return true; }
    bool checkUpload(CTUItemData*, bool, bool) override { return true; }
    juce::String onlineUserName() override { return "player"; }
    void openItemInfo(CTUItemData*, int, int action, Tumbra::ToolbarView&) override { actions.push_back(action); }
    int replacementQuestions = 0;
    bool replace = false;
    std::vector<int> actions;
};

class ToolbarTest : public chaintest::ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        // These pointers outlive the fixture but aim at its members, so TearDown has to clear them
        // before song and dialogs are destroyed. The toolbars are locals of the test bodies and
        // are gone by then.
        Tumbra::ToolbarNeighbours::songPlayer = &song;
        Tumbra::ToolbarNeighbours::dialogs = &dialogs;
    }
    void TearDown() override
    {
        Tumbra::ToolbarNeighbours::songPlayer = nullptr;
        Tumbra::ToolbarNeighbours::dialogs = nullptr;
        ChainTest::TearDown();
    }
    FakeSong song;
    FakeDialogs dialogs;
};
} // namespace

TEST_F(ToolbarTest, WithoutASongSetToSongIsOffAndTheQXRToolbarIsOff)
{
    Tumbra::EffectToolbarView effect;
    effect.initialize();
    Tumbra::QXRToolbarView qxr;
    qxr.initialize();
    // FakeSong starts out empty. On the effect toolbar that switches off set-to-song but not save
    // or power, while the QXR toolbar loses its buttons, its power button and its selector
    // together.
    EXPECT_FALSE(effect.getButton(Tumbra::ToolbarView::kSetToSong)->isEnabled());
    EXPECT_TRUE(effect.getButton(Tumbra::ToolbarView::kSave)->isEnabled());
    EXPECT_TRUE(effect.getPowerButton()->isEnabled());
    for (int i = 0; i < Tumbra::ToolbarView::kNumButtons; ++i)
        EXPECT_FALSE(qxr.getButton(i)->isEnabled()) << i;
    EXPECT_FALSE(qxr.getPowerButton()->isEnabled());
    EXPECT_FALSE(qxr.getProgramSelector()->isEnabled());
    EXPECT_FALSE(qxr.getButton(Tumbra::ToolbarView::kAudition)->isVisible());

    song.empty = false;
    effect.update();
    qxr.update();
    EXPECT_TRUE(effect.getButton(Tumbra::ToolbarView::kSetToSong)->isEnabled());
    EXPECT_TRUE(qxr.getButton(Tumbra::ToolbarView::kSave)->isEnabled());
    EXPECT_TRUE(qxr.getProgramSelector()->isEnabled());
}

TEST_F(ToolbarTest, ASecondSetToSongAtTheSamePlaceAsksFirst)
{
    // The first entry goes in at 12.5 seconds. At 12.5009 the place still counts as the same, and
    // a further 0.01 on it does not, so the tolerance lies between those distances.
    song.empty = false;
    Tumbra::EffectToolbarView toolbar;
    toolbar.initialize();
    toolbar.setToSong();
    ASSERT_EQ(song.entries.size(), 1u);
    EXPECT_EQ(dialogs.replacementQuestions, 0);
    EXPECT_FALSE(song.entries[0].guitarProgram.isNull());

    // Declined: nothing changes.
    song.position += 0.0009;
    toolbar.setToSong();
    EXPECT_EQ(dialogs.replacementQuestions, 1);
    ASSERT_EQ(song.entries.size(), 1u);
    // Copied by value, because the accepted replacement below removes the entry it came from. With
    // the size still 1, only a differing id shows that a replacement took place.
    const auto first = song.entries[0].guitarProgram;

    // Accepted: the entry is replaced.
    dialogs.replace = true;
    toolbar.setToSong();
    EXPECT_EQ(dialogs.replacementQuestions, 2);
    ASSERT_EQ(song.entries.size(), 1u);
    EXPECT_NE(song.entries[0].guitarProgram, first);

    // Further along the song, or an entry of the other kind, asks nothing.
    song.position += 0.01;
    toolbar.setToSong();
    // A null guitar id with a real QXR id makes this an entry of the other kind. The last call
    // stands at exactly its time and still adds: the replaced entry, the one further along, this
    // one and the last make 4.
    song.entries.push_back({ song.position + 5.0, juce::Uuid::null(), juce::Uuid() });
    song.position += 5.0;
    toolbar.setToSong();
    EXPECT_EQ(dialogs.replacementQuestions, 2);
    EXPECT_EQ(song.entries.size(), 4u);
}

TEST_F(ToolbarTest, TheRiffMenuSelectsARiffAndLeavesTheAuditionPlaying)
{
    Tumbra::EffectToolbarView toolbar;
    toolbar.initialize();
    // Without the audition player a click starts the audition as after a
    // dismissed menu.
    toolbar.riffChosen(0);
    EXPECT_TRUE(song.audition);

    // Created only now, because the step above needs the manager to be absent. The playing flag is
    // then put back to false, so the later check sees the second choice and not the first.
    auto* audition = CTUAuditionManager::CreateInstance();
    song.audition = false;
    toolbar.update();
    juce::PopupMenu::MenuItemIterator items(audition->GetRiffMenu());
    int second = 0;
    // n counts real items: for a separator the && stops before ++n. With fewer than two real items
    // second stays 0 and the assertion below ends the test.
    for (int n = 0; items.next() && n < 2;)
        if (!items.getItem().isSeparator && ++n == 2)
            second = items.getItem().itemID;
    ASSERT_GT(second, 0);
    toolbar.riffChosen(second);
    // The menu id is not the riff number itself, so ConvertID translates it before the comparison.
    EXPECT_EQ(audition->GetSelectedRiff(), audition->ConvertID(second));
    EXPECT_TRUE(song.audition);
    EXPECT_EQ(toolbar.getButton(Tumbra::ToolbarView::kAudition)->GetState(), 1);

    // A dismissed menu keeps the riff.
    toolbar.riffChosen(-1);
    EXPECT_EQ(audition->GetSelectedRiff(), audition->ConvertID(second));
    CTUAuditionManager::DestroyInstance();
}

TEST_F(ToolbarTest, SavingAProgramOutsideTheLibraryOpensSaveAs)
{
    Tumbra::EffectToolbarView toolbar;
    toolbar.initialize();
    toolbar.save();
    // The list holds the action numbers in the order the dialogs were opened, 1 for save-as and 2
    // for the upload below. ElementsAre compares the whole list, so an extra dialog would fail as
    // well.
    EXPECT_THAT(dialogs.actions, testing::ElementsAre(1));
    EXPECT_EQ(toolbar.getButton(Tumbra::ToolbarView::kSave)->GetState(), 0);
    toolbar.upload();
    EXPECT_THAT(dialogs.actions, testing::ElementsAre(1, 2));
}
