/*
 * Exercises the marker list that CTUSeqPlayer keeps sorted by time, and the program switches it
 * asks of its host. Each test gets a player wired to a fake library and a mock host; SetCurTime
 * carries the playing position and starts guitar programs, SetCurTimeForQXR carries the decode
 * position and starts QXR programs. The mock makes a started program the current one, which keeps
 * the player from loading it again. After each test the player is destroyed, and the library must
 * then hold the only reference left to each program.
 */
#include "engine/TUSeqPlayer.h"
#include "engine/TUEngineAlerts.h"
#include "tests/engine/FakeDataProvider.h"

#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <thread>

namespace
{
using testing::_;
using testing::NiceMock;
using testing::Return;

// A library of a few program items, counting what is handed out.
class FakeProvider : public FakeDataProvider
{
public:
    CTUItemData* Add(const juce::String& type)
    {
        const auto id = CTUGuidManager::NewID();
        auto element = juce::parseXML("<Item ID=\"" + Tumbra::IdentifierToText(id) + "\" Type=\"" + type
                                      + "\" Name=\"" + type + "\"/>");
        return Keep(new CTUItemData(*element));
    }
};

class MockHost : public CTUSeqPlayerHost
{
public:
    MOCK_METHOD(int, GetPlayingStatus, (), (override));
    MOCK_METHOD(bool, IsAutoChange, (), (override));
    MOCK_METHOD(bool, IsSongPositionSliderDragging, (), (override));
    MOCK_METHOD(juce::Uuid, GetCurrentGuitarProgramID, (), (override));
    MOCK_METHOD(juce::Uuid, GetCurrentQXRProgramID, (), (override));
    MOCK_METHOD(void, StartProgramChanger, (CTUItemData*, bool), (override));
    MOCK_METHOD(void, MarkersAreFull, (), (override));
};

class SeqPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These are defaults, not expectations: an EXPECT_CALL without an action still runs them,
        // and VerifyAndClearExpectations leaves them in place, so current keeps following the
        // programs started throughout a test.
        ON_CALL(host, GetPlayingStatus()).WillByDefault(Return(2));
        ON_CALL(host, IsAutoChange()).WillByDefault(Return(true));
        // a changer makes its program the current one
        ON_CALL(host, GetCurrentGuitarProgramID()).WillByDefault([this] { return current[0]; });
        ON_CALL(host, GetCurrentQXRProgramID()).WillByDefault([this] { return current[1]; });
        ON_CALL(host, StartProgramChanger(_, _)).WillByDefault([this](CTUItemData* item, bool qxr) {
            current[qxr ? 1 : 0] = item->GetID();
        });
    }
    void TearDown() override
    {
        // The player has to go first, since its markers hold references of their own; the count of
        // 1 that remains is the provider's.
        seq.reset();
        for (auto& [key, item] : provider.items)
            EXPECT_EQ(item->GetRefCount(), 1) << "every program reference is given back";
    }
    int AddProgram(double time, CTUItemData* program)
    {
        return seq->AddData(time, program->GetID(), juce::Uuid::null(), 0, 0, false);
    }

    juce::Uuid current[2] { juce::Uuid::null(), juce::Uuid::null() }; // guitar, QXR
    FakeProvider provider;
    NiceMock<MockHost> host;
    // Declared after provider and host, so it is built when both exist and, as members are
    // destroyed in reverse order, does not outlive them.
    std::unique_ptr<CTUSeqPlayer> seq = std::make_unique<CTUSeqPlayer>(nullptr, &provider, &host);
    CTUItemData* clean = provider.Add("Effect");
    CTUItemData* lead = provider.Add("Effect");
    CTUItemData* vocalsOut = provider.Add("QXR");
};

TEST_F(SeqPlayerTest, RecordsStaySortedAndEqualTimesKeepTheirOrder)
{
    const auto none = juce::Uuid::null();
    seq->AddData(5.0, none, none, 0, 0, false);
    // The IDs are kept because an index shifts with later inserts: the two records at 2.0 begin at
    // 0 and 1, and the one at 1.0 then moves them to 1 and 2.
    const auto first = seq->GetDataID(seq->AddData(2.0, none, none, 0, 0, false));
    const auto second = seq->GetDataID(seq->AddData(2.0, none, none, 0, 0, false));
    seq->AddData(1.0, none, none, 0, 0, false);
    EXPECT_EQ(seq->GetDataIndex(first), 1);
    EXPECT_EQ(seq->GetDataIndex(second), 2);
    // colours go round 0 … 4 in the order of adding
    EXPECT_EQ(seq->GetDataByID(second)->colour, 2);
    EXPECT_EQ(seq->GetNumData(true), 2);
    EXPECT_EQ(seq->GetDataByIndex(4), nullptr);
    EXPECT_EQ(seq->GetDataByIndex(-1), nullptr);
    EXPECT_TRUE(seq->GetDataID(7).isNull());
    EXPECT_FALSE(seq->RemoveData(4, true));
}

TEST_F(SeqPlayerTest, LoopMarkersAreSingleAndKeepApart)
{
    const auto none = juce::Uuid::null();
    const int a = seq->AddData(10.0, none, none, 0, CTUSeqPlayer::kLoopStart, false);
    const int b = seq->AddData(20.0, none, none, 0, CTUSeqPlayer::kLoopEnd, false);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(seq->AddData(3.0, none, none, 0, CTUSeqPlayer::kLoopStart, false), -1);
    EXPECT_EQ(seq->AddData(3.0, none, none, 0, CTUSeqPlayer::kLoopEnd, false), -1);

    // A loop marker cannot cross its partner but stops 0.01 short of it: the start sent to 25
    // lands at 19.99 against the end at 20, and the end sent to 1 lands at 19.99 + 0.01. The index
    // is asked for anew each time because a move can reorder the list.
    seq->ChangeDataTime(seq->GetLoopStartIndex(), 25.0);
    EXPECT_DOUBLE_EQ(seq->GetDataByIndex(seq->GetLoopStartIndex())->time, 19.99);
    seq->ChangeDataTime(seq->GetLoopEndIndex(), 1.0);
    EXPECT_DOUBLE_EQ(seq->GetDataByIndex(seq->GetLoopEndIndex())->time, 20.0);
    seq->ChangeDataTime(seq->GetLoopStartIndex(), 0.0);
    seq->ChangeDataTime(seq->GetLoopEndIndex(), 0.0);
    EXPECT_DOUBLE_EQ(seq->GetDataByIndex(seq->GetLoopEndIndex())->time, 0.01);
    EXPECT_LT(seq->GetLoopStartIndex(), seq->GetLoopEndIndex());

    // loop markers carry no program
    seq->SetEffectID(seq->GetLoopStartIndex(), clean->GetID());
    EXPECT_TRUE(seq->GetDataByIndex(seq->GetLoopStartIndex())->effectID.isNull());
}

TEST_F(SeqPlayerTest, TheHundredAndFirstMarkerIsRefused)
{
    for (int i = 0; i < CTUSeqPlayer::kMaxData; ++i)
        ASSERT_GE(AddProgram(i * 0.5, clean), 0);
    EXPECT_CALL(host, MarkersAreFull()).Times(1);
    // The refused record must not keep a reference to lead either, or the count in TearDown would
    // be 2.
    EXPECT_EQ(AddProgram(1.0, lead), -1);
    EXPECT_EQ(seq->GetNumData(false), CTUSeqPlayer::kMaxData);

    // The alert goes to the alerts the application installed, on the
    // message thread only: the player thread is never held up by it.
    struct Alerts : CTUEngineAlerts
    {
        void alertMarkersAreFull() override { ++shown; }
        int shown = 0;
    } alerts;
    juce::ScopedJuceInitialiser_GUI messageThread;
    EXPECT_FALSE(CTUSeqPlayer::ShowMarkersFullAlert()); // none installed
    CTUEngineAlerts::instance = &alerts;
    bool shown = true;
    std::thread player([&] { shown = CTUSeqPlayer::ShowMarkersFullAlert(); });
    player.join();
    EXPECT_FALSE(shown);
    EXPECT_EQ(alerts.shown, 0);
    EXPECT_TRUE(CTUSeqPlayer::ShowMarkersFullAlert());
    EXPECT_EQ(alerts.shown, 1);
    // The pointer is static and alerts is a local, so it is cleared before alerts goes out of
    // scope.
    CTUEngineAlerts::instance = nullptr;
}

TEST_F(SeqPlayerTest, WriteThenReadKeepsEveryField)
{
    // The four records cover a guitar program, a QXR program with its switch set, a loop flag and
    // an ID the library does not know.
    seq->AddData(1.5, clean->GetID(), juce::Uuid::null(), 0, 0, false);
    seq->AddData(2.25, juce::Uuid::null(), vocalsOut->GetID(), 1, 0, false);
    seq->AddData(3.0, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopStart, false);
    const juce::Uuid unknown = CTUGuidManager::NewID();
    seq->AddData(4.0, unknown, juce::Uuid::null(), 0, 0, false);

    std::unique_ptr<juce::XmlElement> xml(seq->createXml());
    // the program comes along as the first child; an unknown one cannot
    EXPECT_EQ(xml->getChildElement(0)->getFirstChildElement()->getStringAttribute("ID"),
              Tumbra::IdentifierToText(clean->GetID()));
    EXPECT_EQ(xml->getChildElement(3)->getFirstChildElement(), nullptr);
    // a negative time never comes back, and the document loses it when asked
    xml->createNewChildElement("Data")->setAttribute("Time", -1.0);

    // The second player shares the provider, so effectItem and qxrItem can be compared as
    // pointers: both players must end up with the same item.
    CTUSeqPlayer read(nullptr, &provider, &host);
    ASSERT_TRUE(read.ParseAndSet(xml.get(), true));
    EXPECT_EQ(xml->getNumChildElements(), 4);
    ASSERT_EQ(read.GetNumData(false), 4);
    for (int i = 0; i < 4; ++i)
    {
        const auto& was = *seq->GetDataByIndex(i);
        const auto& is = *read.GetDataByIndex(i);
        EXPECT_EQ(is.id, was.id);
        EXPECT_DOUBLE_EQ(is.time, was.time);
        EXPECT_EQ(is.effectID, was.effectID);
        EXPECT_EQ(is.qxrID, was.qxrID);
        EXPECT_EQ(is.qxrSwitch, was.qxrSwitch);
        EXPECT_EQ(is.colour, was.colour);
        EXPECT_EQ(is.flags, was.flags);
        EXPECT_EQ(is.effectItem, was.effectItem);
        EXPECT_EQ(is.qxrItem, was.qxrItem);
    }

    juce::XmlElement notSeq("Markers");
    EXPECT_FALSE(read.ParseAndSet(&notSeq, false));
    EXPECT_EQ(read.GetNumData(false), 4);
}

TEST_F(SeqPlayerTest, EmbeddedProgramsAreOnlyThoseTheLibraryLacks)
{
    seq->AddData(1.0, clean->GetID(), juce::Uuid::null(), 0, 0, false);
    std::unique_ptr<juce::XmlElement> xml(seq->createXml());
    // This record names an ID the library does not have and brings its own item, whereas the item
    // embedded for clean is passed over because the provider has it.
    auto* foreign = xml->createNewChildElement("Data");
    foreign->setAttribute("Time", 2.0);
    foreign->setAttribute("GRemID", Tumbra::IdentifierToText(CTUGuidManager::NewID()));
    foreign->createNewChildElement("Item")->setAttribute("Type", "QXR");

    const auto programs = CTUSeqPlayer::GetEmbeddedPrograms(*xml, provider);
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_TRUE(programs[0].qxr);
    // The result points into the document instead of at a copy, so xml has to outlive programs.
    EXPECT_EQ(programs[0].element, foreign->getFirstChildElement());
}

TEST_F(SeqPlayerTest, PlaybackSwitchesAtMarkersOnlyInTheirFirstSecond)
{
    AddProgram(0.0, clean);
    AddProgram(10.0, lead);
    AddProgram(20.0, clean);
    AddProgram(21.0, lead);

    {
        testing::InSequence order;
        // a marker at 0 switches as soon as playback starts
        EXPECT_CALL(host, StartProgramChanger(clean, false));
        EXPECT_CALL(host, StartProgramChanger(lead, false));
    }
    // With false the position runs on from the last one: 0.05 is in the first second of the marker
    // at 0, 9.0 is short of the next, and 10.5 is half a second into it and starts lead.
    seq->SetCurTime(0.05, false);
    EXPECT_EQ(seq->GetCurIndex(), 0);
    seq->SetCurTime(9.0, false);
    EXPECT_EQ(seq->GetCurIndex(), 0);
    seq->SetCurTime(10.5, false);
    EXPECT_EQ(seq->GetCurIndex(), 1);
    // over a second late: the index moves, one marker per call, no switch
    seq->SetCurTime(22.5, false);
    // Marker 2 was 2.5 seconds behind at the call before, and marker 3 is 1.6 behind at this one,
    // both past the one-second window.
    seq->SetCurTime(22.6, false);
    EXPECT_EQ(seq->GetCurIndex(), 3);
    testing::Mock::VerifyAndClearExpectations(&host);

    // a jump looks at the marker whose first second holds the position
    EXPECT_CALL(host, StartProgramChanger(clean, false));
    seq->SetCurTime(20.5, true);
    EXPECT_EQ(seq->GetCurIndex(), 2);
    testing::Mock::VerifyAndClearExpectations(&host);

    // the current program is not loaded again, nor without auto-change
    current[0] = lead->GetID();
    EXPECT_CALL(host, StartProgramChanger(_, _)).Times(0);
    seq->SetCurTime(21.2, false);
    ON_CALL(host, IsAutoChange()).WillByDefault(Return(false));
    // Without auto-change the index still follows the position; only the loading is held back.
    seq->SetCurTime(10.2, true);
    EXPECT_EQ(seq->GetCurIndex(), 1);
    // a dragged position slider is not followed
    ON_CALL(host, IsSongPositionSliderDragging()).WillByDefault(Return(true));
    seq->SetCurTime(30.0, true);
    EXPECT_DOUBLE_EQ(seq->GetCurTime(), 10.2);
}

TEST_F(SeqPlayerTest, OfTwoMarkersWithinASecondTheLaterTakesOver)
{
    CTUItemData* vocalsBack = provider.Add("QXR");
    AddProgram(5.0, clean);
    seq->AddData(5.2, juce::Uuid::null(), vocalsOut->GetID(), 1, 0, false);
    AddProgram(5.5, lead);
    seq->AddData(5.6, juce::Uuid::null(), vocalsBack->GetID(), 1, 0, false);

    // a jump to the later marker loads its program, not the earlier one's,
    // and a marker of a QXR program alone neither loads nor holds one back
    EXPECT_CALL(host, StartProgramChanger(lead, false));
    // At 5.7 all four windows are open; lead at 5.5 is the latest guitar marker, and the later QXR
    // marker at 5.6 is passed over. At 5.3 lead is still ahead, so clean is chosen.
    seq->SetCurTime(5.7, true);
    testing::Mock::VerifyAndClearExpectations(&host);
    EXPECT_CALL(host, StartProgramChanger(clean, false));
    seq->SetCurTime(5.3, true);
    testing::Mock::VerifyAndClearExpectations(&host);

    // the decode position passing both QXR markers switches once to each
    {
        testing::InSequence order;
        EXPECT_CALL(host, StartProgramChanger(vocalsOut, true));
        EXPECT_CALL(host, StartProgramChanger(vocalsBack, true));
    }
    // 5.1 finds no QXR marker, 5.3 starts vocalsOut and 5.7 vocalsBack. The window of vocalsOut
    // stays open until 6.2, so 5.9 and 6.1 also check that the earlier program does not come back.
    for (double t : { 5.1, 5.3, 5.5, 5.7, 5.9, 6.1 })
        seq->SetCurTimeForQXR(t);
}

TEST_F(SeqPlayerTest, QxrProgramsFollowTheDecodePosition)
{
    seq->AddData(5.0, clean->GetID(), juce::Uuid::null(), 0, 0, false);
    seq->AddData(5.0, juce::Uuid::null(), vocalsOut->GetID(), 1, 0, false);

    // the guitar program at the same time is left to the playing position;
    // inside the window the program is loaded once, however often asked
    EXPECT_CALL(host, StartProgramChanger(vocalsOut, true)).Times(1);
    // 4.9 is too early and 5.0 loads the program; from then on the mock reports it as current, so
    // the later calls ask for nothing.
    seq->SetCurTimeForQXR(4.9);
    seq->SetCurTimeForQXR(5.0);
    seq->SetCurTimeForQXR(5.9);
    seq->SetCurTimeForQXR(6.0);
    testing::Mock::VerifyAndClearExpectations(&host);

    // a program switched away from within the window comes back
    current[1] = juce::Uuid::null();
    EXPECT_CALL(host, StartProgramChanger(vocalsOut, true)).Times(1);
    seq->SetCurTimeForQXR(5.5);
}

TEST_F(SeqPlayerTest, EditsNotifyAndHandItemsBack)
{
    struct Listener : CTUSeqPlayerListener
    {
        void Log(const char* what, int index) { events.add(what + juce::String(index)); }
        void OnTUSeqPlayerDataAdded(CTUSeqPlayer*, int index, juce::Uuid) override { Log("added ", index); }
        void OnTUSeqPlayerDataRemoved(CTUSeqPlayer*, int index, juce::Uuid) override { Log("removed ", index); }
        void OnTUSeqPlayerDataChanged(CTUSeqPlayer*, int index, juce::Uuid) override { Log("changed ", index); }
        void OnTUSeqPlayerSelectedDataChanged(CTUSeqPlayer*, int index, juce::Uuid) override
        {
            Log("selected ", index);
        }
        juce::StringArray events;
    } listener;
    seq->SetListener(&listener);

    AddProgram(1.0, clean);
    AddProgram(2.0, lead);
    // The record moves from index 0 to 1 but is reported under 0, the index it had before the
    // move.
    seq->ChangeDataTime(0, 3.0);
    EXPECT_EQ(seq->GetDataByIndex(1)->effectItem, clean);
    // Here lead replaces clean, whose reference must be handed back, or TearDown would count 2.
    seq->SetEffectID(1, lead->GetID());
    seq->SetGRemID(0, vocalsOut->GetID());
    seq->SelectData(0, false);
    seq->SelectData(1, true);
    EXPECT_EQ(seq->GetDataByIndex(0)->selected, 0);
    seq->RemoveData(0, true);
    EXPECT_EQ(listener.events.joinIntoString(", "),
              "added 0, added 1, changed 0, changed 1, changed 0, selected 0, selected 1, removed 0");
    // The record left is the one edited above, moved down to 0; removing the other must not take
    // away the lead item that both used.
    EXPECT_EQ(seq->GetDataByIndex(0)->effectItem, lead);
}
} // namespace
