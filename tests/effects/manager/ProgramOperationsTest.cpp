/*
 * Drives the manager's program operations: loading and saving items, stepping through a source
 * list, comparing edits with the baseline, and loading QXR programs. Command probes log what
 * reaches a module and the listener logs the notices, so a test clears a log right before the step
 * it watches and then checks counts or the whole sequence. Items are reference counted: a test
 * releases those it creates or gets from GetGuitarProgram and GetQXRProgram, while the working
 * item is only borrowed unless it is retained. The tests on short programs use ManagerFixture, as
 * they need the initial values of real modules.
 */
#include "CommandProbe.h"
#include "ManagerFixture.h"
#include "SourceList.h"

#include "dsp/framework/ModuleCommands.h"

#include "effects/TUEffectAttributes.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "library/TULibData.h"

namespace
{
std::unique_ptr<juce::XmlElement> legacyFixture(const char* name)
{
    // parseXML gives a null pointer when the file is absent or malformed, so callers check the
    // result before they use it.
    return juce::parseXML(juce::File(TUMBRA_LEGACY_FIXTURES).getChildFile(name));
}
} // namespace

using ProgramLoad = CommandProbeFixture;

TEST_F(ProgramLoad, LoadingTheSameItemTwiceSendsAndClearsAgainWithOneRequestAndOneNotificationEach)
{
    CTUFXData* item = manager->GetWorkingGuitarItem();
    // The item is the manager's working one, and loading replaces that. The extra reference keeps
    // the pointer valid across both loads.
    item->Retain();
    CommandProbe* amp = manager->probe(0, kTUSlotAmp);
    for (int load = 1; load <= 2; ++load)
    {
        amp->log.clear();
        listener.log.clear();
        // No pass runs in this test, so requests pile up over the two loads. The count is
        // therefore compared with the one just before each load.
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

    // With false the saved item keeps the ID of the loaded one. With true it gets a new ID, which
    // also becomes its original ID, in the object as well as in its XML.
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
        // A saved item must own separate XML, or later edits of the working program would change
        // what was saved.
        EXPECT_NE(saved->GetXml(), manager->GetWorkingGuitarItem()->GetXml());
        saved->Release();
    }
    item->Release();
}

TEST_F(ProgramLoad, NextAndPreviousSkipAutoChangeAndOtherTypesAndWrap)
{
    // The flag marks an auto-change item. From index 0 the way forward skips index 1 for its flag
    // and index 2 for its type, and ends at 3; going backwards wraps straight to 3.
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
    // The list is still there, but with no entry matching the playing ID there is no position to
    // step from, so the answer is null and not the first entry.
    EXPECT_EQ(manager->GetNextGuitarProgram(), nullptr);
    item->Release();
}

TEST_F(ProgramLoad, AListWhoseOtherProgramsAreAllAutoChangeGivesNothing)
{
    SourceList source({ { "Effect_300", false }, { "Effect_300", true }, { "Effect", true } });
    ASSERT_TRUE(manager->SetGuitarProgram(source.nodes[0], true));
    // The search does not come back to the playing program itself. Stepping then does nothing at
    // all, where a reload would have sent a program notice and dropped any edits.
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
    // With true the call is accepted only if the list is the one already playing, so the second
    // list is refused.
    manager->SetEffectSourceList(second.list, true);
    EXPECT_EQ(manager->GetPlayingEffectSourceList(), first.list) << "another list";
    // One reference belongs to the test's source and one to the manager. Setting null gives the
    // manager's back, which leaves 1.
    EXPECT_EQ(first.list->GetRefCount(), 2);
    manager->SetEffectSourceList(nullptr, false);
    EXPECT_EQ(first.list->GetRefCount(), 1);
    // Of the calls since the log was cleared, only the change to null is announced; the repeated
    // list and the refused one are silent.
    EXPECT_EQ(listener.count("list"), 1);
}

// A program that stores fewer values than its model has knobs, as an older or
// hand-made file may, on the real modules: the knobs it does not store take
// the model's initial values, never 0 (an amp's OUTPUT at 0 is silence), and
// the program then holds, and saves, a value for every knob, and is not taken
// for an edit of itself.
using ShortPrograms = ManagerFixture;

TEST_F(ShortPrograms, KnobsTheProgramDoesNotStoreTakeTheModelsInitialValues)
{
    struct SCase
    {
        const char* what;
        int slot;
        const char* element;
        // Has to repeat the Param values written in the element, as its size decides where the
        // initial values begin.
        std::vector<double> stored;
    };
    const SCase cases[] = {
        { "amp without values", kTUSlotAmp, "<Amp Model=\"2\" IsConnected=\"1\" NumParams=\"0\"/>", {} },
        { "amp with two of seven", kTUSlotAmp,
          "<Amp Model=\"2\" IsConnected=\"1\" NumParams=\"2\" Param1=\"80\" Param2=\"10\"/>", { 80, 10 } },
        { "delay with one of five", kTUSlotDelay,
          "<Delay Model=\"0\" IsConnected=\"1\" NumParams=\"1\" Param1=\"500\"/>", { 500 } },
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto xml = juce::parseXML(juce::String("<Item Type=\"Effect_300\" Name=\"Short\" ID=\"")
                                        + juce::Uuid().toString() + "\">" + c.element + "</Item>");
        auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(*xml));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(manager->SetGuitarProgram(item, true));
        // The test's reference can go right after the load, because everything below reads the
        // manager's own program.
        item->Release();

        const CTUModuleProgram& module = manager->GetCurrentGuitarProgram()->m_aModules[static_cast<std::size_t>(c.slot)];
        AudioEffectX* instance = manager->GetVstInstance(0, c.slot, module.m_iModel);
        const int knobs = CTUEffectAttributes(*manager).GetNumVstParams(c.slot, module.m_iModel);
        // A case in which the program already stores every knob would prove nothing, so at least
        // one has to be missing.
        ASSERT_GT(knobs, static_cast<int>(c.stored.size()));
        EXPECT_EQ(module.m_iNumParams, knobs);
        CTUFXData* saved = manager->GetGuitarProgram(false);
        ASSERT_NE(saved, nullptr);
        const auto* element = saved->GetXml()->getChildByName(CTUFXData::sm_asSlotTags[c.slot]);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getIntAttribute("NumParams"), knobs);
        for (int k = 0; k < knobs; ++k)
        {
            // For the amp with two of seven, knobs 0 and 1 must be 80 and 10, and knobs 2 to 6
            // must equal what the module's descriptor reports as default.
            const double expected = k < static_cast<int>(c.stored.size())
                                        ? c.stored[static_cast<std::size_t>(k)]
                                        : ModuleCommands::DescriptorValue(instance, k, ModuleCommands::kFieldDefault);
            EXPECT_EQ(module.m_adValues[static_cast<std::size_t>(k)], expected) << "knob " << k;
            EXPECT_EQ(ModuleCommands::GetGuiValue(instance, k), static_cast<float>(expected)) << "knob " << k;
            // Attributes count from 1, so knob 0 is saved as Param1.
            EXPECT_EQ(element->getDoubleAttribute("Param" + juce::String(k + 1)), expected) << "knob " << k;
        }
        saved->Release();
        // The baseline must be completed along with the working program; if only one of them were
        // filled up, the comparison would report an edit right after loading.
        EXPECT_TRUE(manager->CompareGuitarProgram()) << "the completed values are no edit";
        EXPECT_FALSE(manager->GetWorkingGuitarItem()->isEdited());
    }
    // The program loaded last holds only a Delay element, so this amp is one its file does not
    // mention at all. Index 5 is the sixth knob.
    const CTUModuleProgram& amp = manager->GetCurrentGuitarProgram()->m_aModules[kTUSlotAmp];
    EXPECT_GT(amp.m_adValues[5], 0.0) << "the amp's OUTPUT";
}

using Compare = CommandProbeFixture;

TEST_F(Compare, OnPlaysTheBaselineOffRestoresTheEditsAndASecondOnDoesNothing)
{
    CTUModuleProgram& amp = program().m_aModules[kTUSlotAmp];
    const double loaded = amp.m_adValues[0];
    // Writing to the program directly raises no notice. CompareGuitarProgram has to be called to
    // find the difference; it returns true while the two are equal.
    amp.m_adValues[0] = loaded + 1.0;
    EXPECT_FALSE(manager->CompareGuitarProgram());
    EXPECT_TRUE(manager->GetWorkingGuitarItem()->isEdited());

    listener.log.clear();
    manager->SetCompareEnabled(true, false);
    // The second call must not set the playing baseline aside in place of the edits. The value
    // moves from loaded + 1 to loaded and back to loaded + 1, which works only if the edits
    // survive this call.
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
    // This edit is set aside when compare starts, so the amp plays its loaded value again. The
    // later edit is made on another slot to tell the two apart.
    program().m_aModules[kTUSlotAmp].m_adValues[0] += 1.0;
    manager->CompareGuitarProgram();
    manager->SetCompareEnabled(true, false);
    listener.log.clear();

    program().m_aModules[kTUSlotDelay].m_adValues[1] = loaded + 2.0;
    manager->CompareGuitarProgram();
    // The difference is announced first, then compare ends, and the edit is announced again
    // because the program is now an edited one outside compare. The order and the repetition are
    // both part of the check.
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
    // The load replaces the working item, so the test needs its own reference to pass the same
    // item back in.
    item->Retain();
    program().m_aModules[kTUSlotAmp].m_adValues[0] += 1.0;
    manager->CompareGuitarProgram();
    manager->SetCompareEnabled(true, false);
    listener.log.clear();
    ASSERT_TRUE(manager->SetGuitarProgram(item, true));
    // Listeners learn that compare is over from the program notice alone, so they must reset their
    // compare state on it.
    EXPECT_EQ(listener.count("compare stopped"), 0);
    EXPECT_EQ(listener.count("program"), 1);
    EXPECT_FALSE(manager->GetWorkingGuitarItem()->isCompareMode());
    EXPECT_FALSE(manager->GetWorkingGuitarItem()->isEdited());
    item->Release();
}

TEST_F(Compare, SongInformationTakesPartAndAMissingDescriptionEmptiesIt)
{
    juce::XmlElement* xml = manager->GetWorkingGuitarItem()->GetXml();
    // A value is put in first, so that an emptied description can be told from one that never
    // existed.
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
    // Still the two entries from before: a null info changes nothing and sends no notice.
    EXPECT_EQ(listener.log.size(), 2u);
}

TEST_F(Compare, PreviewingFollowsThePlaceOfTheWorkingProgram)
{
    EXPECT_FALSE(manager->IsGuitarProgramPreviewing());
    // The online mark on the working item alone decides the answer; no program is loaded in
    // between.
    manager->GetWorkingGuitarItem()->online(true);
    EXPECT_TRUE(manager->IsGuitarProgramPreviewing());
}

using QXRPrograms = CommandProbeFixture;

// Every stored QXR type is brought to the current form before it loads, so
// the canceler's old-version switch is never sent: each program's values
// leave it at the current version.
TEST_F(QXRPrograms, OldProgramsAreUpgradedAndLoadIntoTheCancelerAtTheCurrentVersion)
{
    CommandProbe* canceler = manager->probe(CTUEffectManager::kGroupCanceler);
    CommandProbe* boost = manager->probe(CTUEffectManager::kGroupLoudness);
    // Matches the nine parameters of the program, so the log below is expected to hold nine set
    // commands.
    canceler->userCount = 9;
    struct Case
    {
        const char* what;
        // The pointer makes a case move-only, which is why the array is filled with std::move and
        // walked by reference.
        std::unique_ptr<juce::XmlElement> xml;
    };
    auto oldest = std::make_unique<juce::XmlElement>("Item");
    oldest->setAttribute("ID", juce::Uuid().toString());
    oldest->setAttribute("Type", "GRem"); // read as "QXR", the oldest form
    for (int n = 1; n <= 9; ++n)
        oldest->setAttribute("Param" + juce::String(n), n);
    Case cases[] = {
        { "the oldest form, misspelt", std::move(oldest) },
        { "a version 2 program", legacyFixture("qxr-200.xml") },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.xml, nullptr);
        auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(*c.xml));
        ASSERT_NE(item, nullptr);
        canceler->log.clear();
        boost->log.clear();
        listener.log.clear();

        ASSERT_TRUE(manager->SetQXRProgram(item, true));
        // The whole log is compared, so any extra command, such as one that selects an old
        // version, would fail the test just like a missing or reordered value.
        std::vector<std::string> expected;
        for (int i = 0; i < 9; ++i)
            expected.push_back("set " + std::to_string(i));
        EXPECT_EQ(canceler->log, expected);
        EXPECT_EQ(manager->GetWorkingQXRItem()->GetType(), "QXR_300");
        EXPECT_EQ(boost->log, (std::vector<std::string> { "set 0" }));
        EXPECT_EQ(listener.log, (std::vector<std::string> { "qxr program" }));
        EXPECT_TRUE(manager->IsNotificationEnabled());
        item->Release();
    }

    // The version 2 program was upgraded on its way in and keeps its settings.
    CTUQXRData* working = manager->GetWorkingQXRItem();
    ASSERT_NE(working, nullptr);
    // These values belong to the case loaded last, so the version 2 program must stay at the end
    // of the array.
    EXPECT_EQ(working->getValue(0), 50.0);
    EXPECT_EQ(working->getValue(7), 100.0);
    EXPECT_EQ(working->getPosition(), 0) << "from the old band selector";
    EXPECT_EQ(working->getInstrument(), 7) << "from the name";
    // The deleter calls Release, so the reference is also given back when an assertion below
    // returns early.
    std::unique_ptr<CTUQXRData, void (*)(CTUQXRData*)> saved(manager->GetQXRProgram(true),
                                                             [](CTUQXRData* d) { d->Release(); });
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetType(), "QXR_300");
    // The saved version is the one the canceler reports, not the one the old file carried.
    EXPECT_EQ(saved->GetXml()->getStringAttribute("QXRVersion"), juce::String(canceler->version));
    EXPECT_EQ(saved->GetID(), saved->GetOriginalID());
}

TEST_F(QXRPrograms, IsolationSwitchesTheLoHiBoostWithItAndForceRepeatsTheNotice)
{
    struct Step
    {
        // The notifications flag is applied before the step, and the two After fields are the
        // state expected once it is done.
        bool on, force, notifications;
        bool bypassAfter, boostAfter;
        std::vector<std::string> notices;
    };
    // Turning isolation on means switching the bypass off, and the boost follows it. A repeated
    // step gives no notice unless forced. The last step runs with notifications disabled: both
    // states still change, but the listener hears nothing.
    const Step steps[] = {
        { true, false, true, false, true, { "isolation on" } },
        { true, false, true, false, true, {} },
        { true, true, true, false, true, { "isolation on" } },
        { false, false, true, true, false, { "isolation off" } },
        { false, false, true, true, false, {} },
        { false, true, true, true, false, { "isolation off" } },
        { true, false, false, false, true, {} },
    };
    // Forces a known starting point with isolation off, so that the first step is a real change.
    // Its own notice is dropped when the loop clears the log.
    manager->EnableQXRBypass(true);
    int k = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(k++);
        listener.log.clear();
        manager->SetNotificationEnabled(s.notifications);
        if (s.on)
            manager->DisableQXRBypass(s.force);
        else
            manager->EnableQXRBypass(s.force);
        EXPECT_EQ(manager->GetQXRSettings().isBypass(), s.bypassAfter);
        EXPECT_EQ(manager->IsLoHiBoostActive(), s.boostAfter);
        EXPECT_EQ(listener.log, s.notices);
    }
}
