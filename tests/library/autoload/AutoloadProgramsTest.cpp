/*
 * Runs the autoload manager with the real library and effect manager and checks that guitar and
 * QXR programs, their source lists and their edit states survive a save and a restart. start()
 * brings up the preferences, the effect manager and the autoload manager in that order, because
 * the last one restores while it is created; stop() releases them in reverse. saved() returns the
 * section as text, which a case passes to start() again to play a restart. The library belongs to
 * the fixture and stays loaded throughout, so what a case removes from it stays removed until the
 * case ends.
 */
#include "library/autoload/TUAutoloadManager.h"

#include "app/core/Preferences.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tumbra::test;
using M = CTULibraryManager;

namespace
{
// Counts the two notifications apart, so a restore of one program cannot pass for a restore of the
// other.
class CountingListener : public CTUAutoloadManagerListener
{
public:
    void OnAutoloadGuitarProgramRestored(CTUAutoloadManager*) override { ++guitar; }
    void OnAutoloadQXRProgramRestored(CTUAutoloadManager*) override { ++qxr; }
    int guitar = 0;
    int qxr = 0;
};

// The real library and effect manager: guitar programs 0x21 and 0x22 in the
// master list and 0x23 in the user list 0x40 (there as a new alias), QXR
// programs 0x31 and 0x32. The effect manager runs over the bundle's program
// templates; the preferences come from a template the test writes.
class AutoloadProgramsTest : public LibraryFixture
{
protected:
    AutoloadProgramsTest()
    {
        // The templates are copied from the built app into the test's own bundle, ahead of any
        // start(), whose effect manager needs them to initialize.
        const juce::File real = juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources");
        for (const juce::String name : { "GuitarProgram_Template.xml", "QXRProgram_Template.xml" })
            EXPECT_TRUE(real.getChildFile(name).copyFileTo(m_bundle.resources().getChildFile(name)));
        // Comes ahead of the load and the add() calls, which bring in items of the types
        // Effect_300 and QXR_300.
        Tumbra::RegisterProgramItems();
        EXPECT_EQ(manager().Load(), M::LoadedFromTemplate);
        add(0x21, "Effect_300", M::kAllEffectsID, "Name=\"First\"");
        add(0x22, "Effect_300", M::kAllEffectsID);
        manager().AddNewSourceList("Live", "Local", M::kGuitarProgramsFolderID, id(0x40));
        alias = add(0x23, "Effect_300", id(0x40));
        add(0x31, "QXR_300", M::kAllQXRsID);
        add(0x32, "QXR_300", M::kAllQXRsID);
    }

    // Stopping here releases the managers before the base fixture is torn down, which the language
    // runs after this destructor.
    ~AutoloadProgramsTest() override { stop(); }

    // Preferences holding the sections, the effect manager, then the
    // autoload manager, which restores at once.
    CTUAutoloadManager& start(const juce::String& sections)
    {
        // The store writes its file when released: each start reads the template.
        dataFolder().getChildFile(Preferences::kFileName).deleteFile();
        writeResource("PreferencesTemplate", "<Preferences>" + sections + "</Preferences>");
        Preferences::CreateInstance()->Load();
        effects = CGRVSingleton<CTUEffectManager>::CreateInstance();
        // The effect manager must be ready before the next line, as creating the autoload manager
        // already sets the working programs in it.
        EXPECT_TRUE(effects->initialize());
        return *CTUAutoloadManager::CreateInstance();
    }

    // The autoload manager goes first, since its release saves the working programs into the
    // preferences. Each loop does nothing when its instance is already gone, so a case may call
    // this and the destructor may call it again.
    void stop()
    {
        while (CTUAutoloadManager::sm_pInstance != nullptr)
            CTUAutoloadManager::DestroyInstance();
        while (CGRVSingleton<CTUEffectManager>::sm_pInstance != nullptr)
            CGRVSingleton<CTUEffectManager>::DestroyInstance();
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
        // guitarID(), qxrID(), program() and pass() use this pointer without a check, so they may
        // be called only between start() and stop().
        effects = nullptr;
    }

    // The saved section as text, to start again from.
    juce::String saved()
    {
        // The save updates the store in memory, and the text is a copy that outlives the store.
        // The XML header is left out because start() places the text inside the Preferences
        // element, where a header would make the document malformed.
        CTUAutoloadManager::sm_pInstance->saveItemsToPrefs();
        return Preferences::sm_pInstance->GetSection("Autoload", false)->toString(
            juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    // Processes one block of 16 silent frames, with the same three planes passed for both buffers.
    // The cases that restore an edit state call it before they read the program and the running
    // order.
    void pass()
    {
        float planes[3][16] {};
        float* in[3] = { planes[0], planes[1], planes[2] };
        effects->Process(0, in, in, 16);
    }

    juce::Uuid guitarID() const { return effects->GetWorkingGuitarItem()->GetID(); }
    juce::Uuid qxrID() const { return effects->GetWorkingQXRItem()->GetID(); }
    // This refers to the effect manager's own program, which changes with each edit and is gone
    // after stop(). A case that compares across a restart takes a copy first.
    const CTUGuitarProgram& program() const { return *effects->GetCurrentGuitarProgram(); }

    static juce::String ids(const juce::String& effect, const juce::String& effectList, const juce::String& qxr,
                            const juce::String& qxrList)
    {
        // The values are inserted as they are, with no check for a valid id, so that a case can
        // also write unreadable ones.
        return "EffectID=\"" + effect + "\" EffectSourceListID=\"" + effectList + "\" QXRID=\"" + qxr
            + "\" QXRSourceListID=\"" + qxrList + "\"";
    }

    CTUEffectManager* effects = nullptr;
    // The entry of the user list 0x40. Cases ask it for its id instead of assuming 0x23.
    CTULibData* alias = nullptr;
};

// The master lists' ids as a section holds them.
const juce::String kAllEffects = "be83859c0879f25f413476996e41f87a";
const juce::String kAllQXRs = "c17a240d2769d765f8cbcf04f5cfd2e2";

TEST_F(AutoloadProgramsTest, BothProgramsComeBackFromTheListsTheyWereChosenFrom)
{
    // Neither program is the first of its master list (0x21 and 0x31), so a fallback could not be
    // mistaken for a restore.
    auto& autoload = start("<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" "
                           + ids(Tumbra::IdentifierToText(alias->GetID()), idText(0x40), idText(0x32), kAllQXRs)
                           + "/>");
    EXPECT_EQ(guitarID(), alias->GetID());
    EXPECT_EQ(effects->GetPlayingEffectSourceList(), list(id(0x40)));
    EXPECT_EQ(qxrID(), id(0x32));
    EXPECT_EQ(effects->GetPlayingQXRSourceList(), list(M::kAllQXRsID));
    EXPECT_FALSE(effects->GetWorkingGuitarItem()->isEdited()) << "no edit state, nothing edited";

    CountingListener listener;
    autoload.AddListener(&listener);
    // Creation restored both programs before the listener was added, so this second restore is the
    // one counted.
    autoload.loadItemsFromPrefs();
    EXPECT_EQ(listener.guitar, 1);
    EXPECT_EQ(listener.qxr, 1);
    autoload.RemoveListener(&listener);
}

// Whatever keeps a program from being restored, the first program of its
// master list is loaded; without one the effect manager keeps its default.
TEST_F(AutoloadProgramsTest, AProgramThatCannotBeRestoredGivesWayToTheFirstOfItsMasterList)
{
    struct Case
    {
        const char* what;
        juce::String section;
        bool emptyLibrary;
        int guitar, qxr; // 0: the effect manager's default program, in no list, stays
    };
    // Left open on purpose: each row adds its ids and closes the element.
    const juce::String allowed = "<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" ";
    // Every row states both programs, and the wanted ones are never the fallbacks. In "not in that
    // list", 0x22 exists but only in the master list, while the section names list 0x40, so the
    // lookup fails and 0x21 is loaded. In "no list", 0x41 belongs to no list at all. The
    // "restored" row uses the same ids with the right lists and gets 0x22 and 0x32.
    const Case cases[] = {
        { "deleted programs", allowed + ids(idText(0x29), kAllEffects, idText(0x39), kAllQXRs) + "/>", false, 0x21,
          0x31 },
        { "not allowed", "<Autoload " + ids(idText(0x22), kAllEffects, idText(0x32), kAllQXRs) + "/>", false, 0x21,
          0x31 },
        { "not in that list", allowed + ids(idText(0x22), idText(0x40), idText(0x32), idText(0x40)) + "/>", false,
          0x21, 0x31 },
        { "no list", allowed + ids(idText(0x22), idText(0x41), idText(0x32), "no id") + "/>", false, 0x21, 0x31 },
        { "unreadable ids", allowed + ids("x", kAllEffects, "", kAllQXRs) + "/>", false, 0x21, 0x31 },
        { "restored", allowed + ids(idText(0x22), kAllEffects, idText(0x32), kAllQXRs) + "/>", false, 0x22, 0x32 },
        { "empty master lists", allowed + ids(idText(0x22), kAllEffects, idText(0x32), kAllQXRs) + "/>", true, 0,
          0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Nothing fills the lists again, so the row that empties them has to stay last.
        if (c.emptyLibrary)
        {
            manager().RemoveAllItems(list(id(0x40)));
            manager().RemoveAllItems(list(M::kAllEffectsID));
            manager().RemoveAllItems(list(M::kAllQXRsID));
        }
        start(c.section);
        // The default program has no id known here, so for 0 the check is that the library finds
        // no item under the working id.
        if (c.guitar != 0)
            EXPECT_EQ(guitarID(), id(c.guitar));
        else
            EXPECT_EQ(manager().GetItem(guitarID(), {}, nullptr, true), nullptr);
        if (c.qxr != 0)
            EXPECT_EQ(qxrID(), id(c.qxr));
        else
            EXPECT_EQ(manager().GetItem(qxrID(), {}, nullptr, true), nullptr);
        // start() does not release earlier instances, so each turn has to end with a stop.
        stop();
    }
}

// The edit state is applied over the program restored from the library,
// whose own order is the default one.
TEST_F(AutoloadProgramsTest, AnEditStateIsAppliedOverTheRestoredProgram)
{
    // The stored names count from 1 and the program from 0: Order1="8" puts slot 8 at position 0,
    // and Param5="-1.5" is read back as getValue(4). The QXR item carries no ID and is still
    // applied, to the QXR program that the section's QXRID restored.
    start("<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" "
          + ids(idText(0x21), kAllEffects, idText(0x31), kAllQXRs)
          + "><EditedState><Item Type=\"Effect_300\" ID=\"" + idText(0x21) + "\" Name=\"Edited\">"
            "<Routing Module=\"5\" Order1=\"8\" Order2=\"7\" Order3=\"6\" Order4=\"5\" Order5=\"4\" Order6=\"3\""
            " Order7=\"2\" Order8=\"1\" Order9=\"0\"/>"
            "<Amp Model=\"1\" IsBypassed=\"0\" IsConnected=\"1\" NumParams=\"3\" Param1=\"4.5\" Param2=\"nan\""
            " Param3=\"2\"/>"
            "<Delay Model=\"0\" IsBypassed=\"1\" IsConnected=\"0\" NumParams=\"0\"/>"
            "<ExpPedal TargetModule=\"7\" TargetParam=\"1\" Min=\"0.25\" Max=\"0.75\"/>"
            "<ControlPedal1 Target=\"2\" Factor=\"3\"/>"
            "</Item></EditedState>"
            "<EditedState><Item Type=\"QXR_300\" Param4=\"0.3\" Param5=\"-1.5\"/></EditedState></Autoload>");
    pass();
    for (int position = 0; position < kTUNumChainSlots; ++position)
        EXPECT_EQ(effects->GetCurrentOrder(position), 8 - position) << position;
    EXPECT_EQ(program().m_iSelectedSlot, 5);
    const auto& amp = program().m_aModules[kTUSlotAmp];
    EXPECT_EQ(amp.m_iModel, 1);
    // NumParams="3" limits only what the text supplies. The count stays that of the model, 7, so
    // knobs without a stored value are not lost.
    EXPECT_EQ(amp.m_iNumParams, 7) << "the model's knobs, all kept; the file stored three";
    EXPECT_EQ(amp.m_adValues[0], 4.5);
    EXPECT_EQ(amp.m_adValues[2], 2.0);
    // Param2 is "nan" and is passed over, but the values after it still land in their own places:
    // Param3="2" is index 2, not index 1.
    EXPECT_TRUE(std::isfinite(amp.m_adValues[1])) << "a value that is no number is skipped";
    // The stored Delay is both bypassed and disconnected. It has to read as off in the program and
    // in the effect manager's running state alike.
    EXPECT_FALSE(program().m_aModules[kTUSlotDelay].m_bOn);
    EXPECT_FALSE(effects->IsCurrentSlotOn(kTUSlotDelay));
    EXPECT_EQ(program().m_iPedalTargetSlot, kTUSlotDelay);
    EXPECT_EQ(program().m_iPedalTargetParam, 1);
    EXPECT_EQ(program().m_dPedalMin, 0.25);
    EXPECT_EQ(program().m_dPedalMax, 0.75);
    // ControlPedal1 maps to index 0 of the foot switches.
    EXPECT_EQ(program().m_aFootSW[0].m_iTarget, 2);

    auto* working = effects->GetWorkingGuitarItem();
    // The edit state changes the content, not the identity: the id is still that of the library's
    // program, while the name "First" has given way to "Edited".
    EXPECT_EQ(working->GetID(), id(0x21));
    EXPECT_TRUE(working->isEdited()) << "edited against the library's program";
    EXPECT_EQ(working->GetXml()->getStringAttribute("Name"), "Edited");
    EXPECT_EQ(effects->GetWorkingQXRItem()->getValue(3), 0.3);
    EXPECT_EQ(effects->GetWorkingQXRItem()->getValue(4), -1.5);
    EXPECT_FLOAT_EQ(static_cast<float>(effects->GetParameter(CTUEffectManager::kGroupCanceler, 4, -1)), -1.5f)
        << "the canceler runs the edit";
}

// Edits made through the effect manager are saved and come back whole after
// a restart.
TEST_F(AutoloadProgramsTest, SavedEditsComeBackAfterARestart)
{
    // Both programs are the second of their master lists, so finding their ids after the restart
    // proves a restore and not the fallback to the first.
    start("<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" " + ids(idText(0x22), kAllEffects, idText(0x32), kAllQXRs)
          + "/>");
    int from = 0;
    int to = 0;
    // The edits touch different parts of the state: chain order, model, a knob, a connection, the
    // pedal target and the canceler. A part that got lost in saving or restoring would break the
    // comparison at the end.
    ASSERT_TRUE(effects->ChangeChain(kTUSlotDelay, 0, from, to, true, true));
    effects->SetSelectedModel(3, kTUSlotModulation, true, true, false, true, false);
    effects->SetParameter(CTUEffectManager::kGroupChain, 0, 3.5, kTUSlotReverb, true);
    effects->DisconnectModule(kTUSlotPedal2, false);
    effects->SetExpPedalTarget(kTUSlotReverb, 0, -1, false);
    effects->SetParameter(CTUEffectManager::kGroupCanceler, 2, 0.7, -1, true);
    // Copied by value, because stop() below releases the program this is read from.
    const CTUGuitarProgram edited = program();
    const std::vector<double> qxrValues = effects->GetWorkingQXRItem()->getValues();

    const juce::String section = saved();
    auto xml = juce::parseXML(section);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("EffectID"), idText(0x22));
    EXPECT_EQ(xml->getStringAttribute("EffectSourceListID"), kAllEffects);
    EXPECT_EQ(xml->getStringAttribute("QXRID"), idText(0x32));
    EXPECT_EQ(xml->getStringAttribute("QXRSourceListID"), kAllQXRs);
    // An ASSERT, since the next checks index both children. The guitar edit state comes first, the
    // QXR one second.
    ASSERT_EQ(xml->getNumChildElements(), 2);
    EXPECT_EQ(xml->getChildElement(0)->getChildByName("Item")->getStringAttribute("Type"), "Effect_300");
    EXPECT_EQ(xml->getChildElement(1)->getChildByName("Item")->getStringAttribute("Type"), "QXR_300");

    stop();
    // The text alone carries the edits over: start() deletes the preferences file that the store
    // wrote when it was released.
    start(section);
    pass();
    EXPECT_EQ(guitarID(), id(0x22));
    EXPECT_TRUE(program() == edited);
    EXPECT_EQ(effects->GetCurrentOrder(0), kTUSlotDelay);
    EXPECT_EQ(effects->GetWorkingQXRItem()->getValues(), qxrValues);
}

// The template programs a fresh start plays are no library items, and a
// program may be deleted after the quit: their edits are the user's sound
// all the same and come back, where the first factory program would load.
TEST_F(AutoloadProgramsTest, EditsComeBackForAProgramTheLibraryDoesNotHold)
{
    start("<Autoload/>");
    // An empty section restores nothing, not even the first program of the master list, so the
    // effect manager's own default is still playing. That makes it the starting point for edits to
    // a program in no list.
    ASSERT_EQ(effects->GetWorkingGuitarItem()->GetName(false), "Default");
    effects->SetParameter(CTUEffectManager::kGroupChain, 0, 90.0, kTUSlotAmp, true);
    effects->SetParameter(CTUEffectManager::kGroupCanceler, 2, 0.7, -1, true);
    const CTUGuitarProgram edited = program();
    const std::vector<double> qxrValues = effects->GetWorkingQXRItem()->getValues();
    const juce::String section = saved();
    ASSERT_FALSE(juce::parseXML(section)->hasAttribute("EffectID")) << "the template is in no list";

    struct Case
    {
        const char* what;
        juce::String section;
    };
    const juce::String deleted = ids(idText(0x29), kAllEffects, idText(0x39), kAllQXRs);
    // The second row is the first with ids added that no library item has (0x29 and 0x39). The
    // replacement needs the blank after the tag name, which is there because a save writes at
    // least the flags as attributes. After an empty section those flags are saved as 1, which lets
    // the edits in at the restart.
    const Case cases[] = {
        { "the template program", section },
        { "a deleted program", section.replace("<Autoload ", "<Autoload " + deleted + " ") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The stop comes first in this loop, because the managers started above are still running
        // on the first turn.
        stop();
        start(c.section);
        pass();
        // The ids lead to no item, so the name is still that of the default program, with the
        // edits laid over it.
        EXPECT_EQ(effects->GetWorkingGuitarItem()->GetName(false), "Default");
        EXPECT_TRUE(program() == edited);
        EXPECT_EQ(program().m_aModules[kTUSlotAmp].m_adValues[0], 90.0);
        EXPECT_TRUE(effects->GetWorkingGuitarItem()->isEdited());
        EXPECT_EQ(effects->GetWorkingQXRItem()->getValues(), qxrValues);
        EXPECT_EQ(manager().GetItem(qxrID(), {}, nullptr, true), nullptr) << "not the first factory QXR program";
    }
}

// Quitting while an online program is on trial keeps the last own program,
// for the QXR program independently; a program the library does not hold
// keeps the ids read but still saves its edits.
TEST_F(AutoloadProgramsTest, ASaveKeepsTheIdsReadWhereTheWorkingProgramIsNoLibraryProgram)
{
    const juce::String previous = ids(idText(0x22), kAllEffects, idText(0x32), kAllQXRs);
    start("<Autoload CanEffectLoad=\"1\" CanQXRLoad=\"1\" " + previous + "/>");
    effects->GetWorkingGuitarItem()->online(true);
    auto* library = list(M::kAllQXRsID);
    // The QXR side moves to a library program while the guitar side is on trial. The save then
    // changes QXRID from 0x32 to 0x31 and leaves EffectID at 0x22.
    effects->SetQXRProgram(dynamic_cast<CTUItemData*>(library->GetChild(id(0x31))), true);

    auto xml = juce::parseXML(saved());
    EXPECT_EQ(xml->getStringAttribute("EffectID"), idText(0x22));
    EXPECT_EQ(xml->getStringAttribute("QXRID"), idText(0x31));
    // With the guitar edit state left out, the QXR one moves up to child 0. The item's Type, not
    // its place, tells which program an edit state belongs to.
    ASSERT_EQ(xml->getNumChildElements(), 1) << "no guitar edit state while previewing";
    EXPECT_EQ(xml->getChildElement(0)->getChildByName("Item")->getStringAttribute("Type"), "QXR_300");

    // This replaces the item on trial with the default program, which is in no list. The ids stay
    // at 0x22, but the guitar edit state is written again, so there are two children.
    effects->LoadDefaultGuitarProgram(true);
    effects->SetParameter(CTUEffectManager::kGroupChain, 0, 1.5, kTUSlotReverb, true);
    xml = juce::parseXML(saved());
    EXPECT_EQ(xml->getStringAttribute("EffectID"), idText(0x22));
    EXPECT_EQ(xml->getStringAttribute("EffectSourceListID"), kAllEffects);
    ASSERT_EQ(xml->getNumChildElements(), 2);
    // Knob index 0 of the slot, set to 1.5 above, is stored as Param1.
    const auto* reverb = xml->getChildElement(0)->getChildByName("Item")->getChildByName("Reverb");
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->getDoubleAttribute("Param1"), 1.5);
}

// Compare mode plays the program as loaded; the save leaves it and keeps the
// edits, not the baseline.
TEST_F(AutoloadProgramsTest, ASaveDuringCompareLeavesItAndSavesTheEdits)
{
    start("<Autoload CanEffectLoad=\"1\" " + ids(idText(0x21), kAllEffects, idText(0x31), kAllQXRs) + "/>");
    effects->SetParameter(CTUEffectManager::kGroupChain, 0, 2.5, kTUSlotReverb, true);
    effects->SetCompareEnabled(true, false);
    // Shows that compare mode really plays the baseline. Without this check the ones below would
    // also pass if comparing had never begun.
    ASSERT_NE(program().m_aModules[kTUSlotReverb].m_adValues[0], 2.5);

    // The save has to leave compare mode before it reads the program, or Param1 would hold the
    // baseline value instead of 2.5.
    auto xml = juce::parseXML(saved());
    EXPECT_FALSE(effects->GetWorkingGuitarItem()->isCompareMode());
    // Leaving compare mode also brings the edit back into the playing program, so saving does not
    // cost the user the change.
    EXPECT_EQ(program().m_aModules[kTUSlotReverb].m_adValues[0], 2.5);
    const auto* reverb = xml->getChildElement(0)->getChildByName("Item")->getChildByName("Reverb");
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->getDoubleAttribute("Param1"), 2.5);
}
} // namespace
