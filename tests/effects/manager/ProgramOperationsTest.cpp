#include "CommandProbe.h"

#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "library/TULibData.h"

namespace
{
std::unique_ptr<juce::XmlElement> legacyFixture(const char* name)
{
    return juce::parseXML(juce::File(TUMBRA_LEGACY_FIXTURES).getChildFile(name));
}

// A source list whose items are made from (Type, AutoChange) pairs; the
// nodes are owned by the list.
struct SourceList
{
    explicit SourceList(std::vector<std::pair<const char*, bool>> items)
    {
        juce::XmlElement xml("Library");
        xml.setAttribute("ID", juce::Uuid().toString());
        list = dynamic_cast<CTUListData*>(CTULibData::CreateDataWithXml(xml));
        for (const auto& [type, autoChange] : items)
        {
            juce::XmlElement element("Item");
            element.setAttribute("ID", juce::Uuid().toString());
            element.setAttribute("Type", type);
            element.setAttribute("AutoChange", autoChange ? "true" : "false");
            auto* node = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(element));
            list->AddChild(node);
            nodes.push_back(node);
        }
    }
    ~SourceList() { list->Release(); }

    CTUListData* list = nullptr;
    std::vector<CTUItemData*> nodes;
};
} // namespace

using ProgramLoad = CommandProbeFixture;

TEST_F(ProgramLoad, LoadingTheSameItemTwiceSendsAndClearsAgainWithOneRequestAndOneNotificationEach)
{
    CTUFXData* item = manager->GetWorkingGuitarItem();
    item->Retain();
    CommandProbe* amp = manager->probe(0, kTUSlotAmp);
    for (int load = 1; load <= 2; ++load)
    {
        amp->log.clear();
        listener.log.clear();
        const int before = manager->GetNumPendingRequests();
        ASSERT_TRUE(manager->SetGuitarProgram(item, true));
        EXPECT_EQ(manager->GetNumPendingRequests(), before + 1);
        EXPECT_EQ(listener.count("program"), 1);
        EXPECT_EQ(amp->count("set 0"), 1) << "load " << load;
        EXPECT_TRUE(manager->IsSwapPending(kTUSlotAmp));
        EXPECT_TRUE(manager->IsNotificationEnabled());
    }
    item->Release();
}

TEST_F(ProgramLoad, AnOldItemIsUpgradedInPlaceAndSavedAsTheCurrentType)
{
    auto xml = legacyFixture("effect-1.2.1.xml");
    ASSERT_NE(xml, nullptr);
    auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(*xml));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(manager->SetGuitarProgram(item, true));
    EXPECT_EQ(item->GetType(), "Effect_300") << "the library item itself is upgraded";
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), item->GetID());

    CTUFXData* same = manager->GetGuitarProgram(false);
    CTUFXData* fresh = manager->GetGuitarProgram(true);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(same->GetID(), item->GetID());
    EXPECT_NE(fresh->GetID(), item->GetID());
    EXPECT_EQ(fresh->GetID(), fresh->GetOriginalID());
    EXPECT_EQ(fresh->GetXml()->getStringAttribute("OriginalID"), fresh->GetXml()->getStringAttribute("ID"));
    for (CTUFXData* saved : { same, fresh })
    {
        EXPECT_EQ(saved->GetType(), "Effect_300");
        EXPECT_EQ(saved->GetXml()->getStringAttribute("TumbraVersion"), "3.05.0");
        EXPECT_NE(saved->GetXml(), manager->GetWorkingGuitarItem()->GetXml());
        saved->Release();
    }
    item->Release();
}

TEST_F(ProgramLoad, NextAndPreviousSkipAutoChangeAndOtherTypesAndWrap)
{
    SourceList source({ { "Effect", false }, { "Effect_300", true }, { "QXR_300", false }, { "EffectEx", false } });
    ASSERT_TRUE(manager->SetGuitarProgram(source.nodes[0], true));
    EXPECT_EQ(manager->GetPlayingEffectSourceList(), source.list);
    EXPECT_EQ(manager->GetNextGuitarProgram(), source.nodes[3]);
    EXPECT_EQ(manager->GetPrevGuitarProgram(), source.nodes[3]) << "wraps backwards past the auto-change item";

    manager->NextGuitarProgram();
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), source.nodes[3]->GetID());
    EXPECT_EQ(manager->GetNextGuitarProgram(), source.nodes[0]) << "wraps to the start";

    // An item in no list keeps the playing list; its ID is not in it.
    juce::XmlElement loose("Item");
    loose.setAttribute("ID", juce::Uuid().toString());
    loose.setAttribute("Type", "Effect_300");
    auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(loose));
    ASSERT_TRUE(manager->SetGuitarProgram(item, true));
    EXPECT_EQ(manager->GetPlayingEffectSourceList(), source.list);
    EXPECT_EQ(manager->GetNextGuitarProgram(), nullptr);
    item->Release();
}

TEST_F(ProgramLoad, AListWhoseOtherProgramsAreAllAutoChangeGivesNothing)
{
    SourceList source({ { "Effect_300", false }, { "Effect_300", true }, { "Effect", true } });
    ASSERT_TRUE(manager->SetGuitarProgram(source.nodes[0], true));
    EXPECT_EQ(manager->GetNextGuitarProgram(), nullptr);
    listener.log.clear();
    manager->NextGuitarProgram();
    manager->PrevGuitarProgram();
    EXPECT_EQ(listener.count("program"), 0);
}

TEST_F(ProgramLoad, TheSourceListIsTakenOnlyForTheSameListWhenAskedSo)
{
    SourceList first({ { "Effect_300", false } });
    SourceList second({ { "Effect_300", false } });
    manager->SetEffectSourceList(first.list, false);
    listener.log.clear();
    manager->SetEffectSourceList(first.list, false);
    EXPECT_EQ(listener.count("list"), 0) << "the same object changes nothing";
    manager->SetEffectSourceList(second.list, true);
    EXPECT_EQ(manager->GetPlayingEffectSourceList(), first.list) << "another list";
    EXPECT_EQ(first.list->GetRefCount(), 2);
    manager->SetEffectSourceList(nullptr, false);
    EXPECT_EQ(first.list->GetRefCount(), 1);
    EXPECT_EQ(listener.count("list"), 1);
}

using Compare = CommandProbeFixture;

TEST_F(Compare, OnPlaysTheBaselineOffRestoresTheEditsAndASecondOnDoesNothing)
{
    CTUModuleProgram& amp = program().m_aModules[kTUSlotAmp];
    const double loaded = amp.m_adValues[0];
    amp.m_adValues[0] = loaded + 1.0;
    EXPECT_FALSE(manager->CompareGuitarProgram());
    EXPECT_TRUE(manager->GetWorkingGuitarItem()->isEdited());

    listener.log.clear();
    manager->SetCompareEnabled(true, false);
    manager->SetCompareEnabled(true, false);
    EXPECT_EQ(listener.log, (std::vector<std::string> { "pedal state", "compare started", "edit stopped" }));
    EXPECT_EQ(program().m_aModules[kTUSlotAmp].m_adValues[0], loaded);
    EXPECT_EQ(manager->probe(0, kTUSlotAmp)->values[0], static_cast<float>(loaded)) << "the baseline is heard";

    manager->SetCompareEnabled(false, false);
    EXPECT_EQ(program().m_aModules[kTUSlotAmp].m_adValues[0], loaded + 1.0);
    EXPECT_TRUE(manager->GetWorkingGuitarItem()->isEdited());
}

TEST_F(Compare, AnEditDuringCompareEndsItKeepingTheBaselineWithThatEdit)
{
    const double loaded = program().m_aModules[kTUSlotDelay].m_adValues[1];
    program().m_aModules[kTUSlotAmp].m_adValues[0] += 1.0;
    manager->CompareGuitarProgram();
    manager->SetCompareEnabled(true, false);
    listener.log.clear();

    program().m_aModules[kTUSlotDelay].m_adValues[1] = loaded + 2.0;
    manager->CompareGuitarProgram();
    EXPECT_EQ(listener.log,
              (std::vector<std::string> { "edit started", "pedal state", "compare stopped", "edit started" }));
    EXPECT_FALSE(manager->GetWorkingGuitarItem()->isCompareMode());
    EXPECT_EQ(program().m_aModules[kTUSlotDelay].m_adValues[1], loaded + 2.0);
    EXPECT_EQ(program().m_aModules[kTUSlotAmp].m_adValues[0], manager->GetWorkingGuitarItem()->getCompareProgram().m_aModules[kTUSlotAmp].m_adValues[0])
        << "the edits set aside are dropped";
}

TEST_F(Compare, ALoadDuringCompareStartsAFreshProgramWithoutCompareStopped)
{
    CTUFXData* item = manager->GetWorkingGuitarItem();
    item->Retain();
    program().m_aModules[kTUSlotAmp].m_adValues[0] += 1.0;
    manager->CompareGuitarProgram();
    manager->SetCompareEnabled(true, false);
    listener.log.clear();
    ASSERT_TRUE(manager->SetGuitarProgram(item, true));
    EXPECT_EQ(listener.count("compare stopped"), 0);
    EXPECT_EQ(listener.count("program"), 1);
    EXPECT_FALSE(manager->GetWorkingGuitarItem()->isCompareMode());
    EXPECT_FALSE(manager->GetWorkingGuitarItem()->isEdited());
    item->Release();
}

TEST_F(Compare, SongInformationTakesPartAndAMissingDescriptionEmptiesIt)
{
    juce::XmlElement* xml = manager->GetWorkingGuitarItem()->GetXml();
    xml->setAttribute("Description", "kept?");
    juce::XmlElement info("Info");
    info.setAttribute("Name", "Song");
    info.setAttribute("BPM", "120");
    listener.log.clear();
    manager->UpdateGuitarInfo(&info);
    EXPECT_EQ(xml->getStringAttribute("Name"), "Song");
    EXPECT_EQ(xml->getStringAttribute("BPM"), "120");
    EXPECT_TRUE(xml->hasAttribute("Description"));
    EXPECT_EQ(xml->getStringAttribute("Description"), "");
    EXPECT_EQ(listener.log, (std::vector<std::string> { "edit started", "info" }));
    manager->UpdateGuitarInfo(nullptr);
    EXPECT_EQ(listener.log.size(), 2u);
}

TEST_F(Compare, PreviewingFollowsThePlaceOfTheWorkingProgram)
{
    EXPECT_FALSE(manager->IsGuitarProgramPreviewing());
    manager->GetWorkingGuitarItem()->online(true);
    EXPECT_TRUE(manager->IsGuitarProgramPreviewing());
}
