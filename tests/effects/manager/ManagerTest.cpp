/*
 * Tests the manager's addressing of module instances, its start of the song after the count-in,
 * its handling of program loads and parameter changes, and its start-up with an incomplete bundle.
 * The count-in path runs from a MIDI event in the host callback to a trigger flag, which the
 * manager's own thread consumes to call the song player. Addressing tests edit the working program
 * under the manager's lock and use a pass to complete pending swaps. Start-up tests build the
 * manager themselves, because the bundle must be altered before initialize reads it.
 */
#include "dsp/framework/ModuleCommands.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUSongPlayerControl.h"
#include "library/TULibData.h"
#include "ManagerFixture.h"
#include "ProbeFixture.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <thread>

using InstanceAddressing = ProbeFixture;

TEST_F(InstanceAddressing, ModelMinusOneIsThePendingInstanceWhileMarkedElseTheCurrentOne)
{
    // After the default program's load every slot is marked with its model.
    for (int slot = 1; slot < 9; ++slot)
    {
        // Slot 5 has a single instance whatever the model, so there is no swap between models to
        // look at.
        if (slot == 5)
            continue;
        const int model = CTUGuitarProgram::kDefaultModels[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(manager->IsSwapPending(slot));
        EXPECT_EQ(manager->GetVstInstance(0, slot, -1), manager->GetVstInstance(0, slot, model));
        // With model 0 the pending and the current instance may be the same one, so the difference
        // is asked for only with other models.
        if (model != 0)
        {
            EXPECT_NE(manager->GetCurrentVstInstance(slot), manager->GetVstInstance(0, slot, -1));
        }
    }
    // The pass completes the pending swaps, so the slots are no longer marked when the model is
    // changed below.
    pass();
    {
        const juce::ScopedLock lock(manager->GetManagerLock());
        // Written straight into the program, which leaves the slot unmarked. The lookup must then
        // stay with the current instance and not follow the new 7.
        manager->GetWorkingGuitarProgram()->m_aModules[3].m_iModel = 7;
    }
    EXPECT_EQ(manager->GetVstInstance(0, 3, -1), manager->GetCurrentVstInstance(3)) << "not marked: the current one";
}

// No pass runs between the edit and the lookups, so the expected answers can come only from the
// program's fields.
TEST_F(InstanceAddressing, SlotMinusOneReadsTheWorkingProgramBeforeTheSwap)
{
    {
        const juce::ScopedLock lock(manager->GetManagerLock());
        manager->GetWorkingGuitarProgram()->m_iSelectedSlot = 8;
        manager->GetWorkingGuitarProgram()->m_aModules[8].m_iModel = 13;
    }
    EXPECT_EQ(manager->GetVstInstance(0, -1, -1), manager->GetVstInstance(0, 8, 13));
    EXPECT_EQ(manager->GetVstInstance(0, -1, -7), manager->GetVstInstance(0, 8, 13)) << "below -1 acts as -1";
    // An explicit model wins over the 13 in the program; just the slot is taken from the
    // selection.
    EXPECT_EQ(manager->GetVstInstance(0, -1, 2), manager->GetVstInstance(0, 8, 2));
}

TEST_F(InstanceAddressing, ClampsModelsAndRejectsGroupsAndSlotsOutside)
{
    // Slot 3 has models 0 to 18, so 99 lands on 18. Slot 4 ends at 11, so 12 is already one too
    // many.
    EXPECT_EQ(manager->GetVstInstance(0, 3, 99), manager->GetVstInstance(0, 3, 18));
    EXPECT_EQ(manager->GetVstInstance(0, 4, 12), manager->GetVstInstance(0, 4, 11));
    // Shows that 18 is a model of its own; if the clamp stopped at 17, the two lookups would give
    // the same instance.
    EXPECT_NE(manager->GetVstInstance(0, 3, 18), manager->GetVstInstance(0, 3, 17));
    // Slots 0 and 5 have one instance each, so any model, negative or too large, leads to it.
    for (const int model : { -2, 0, 5, 100 })
    {
        EXPECT_EQ(manager->GetVstInstance(0, 0, model), manager->GetVstInstance(0, 0, 0));
        EXPECT_EQ(manager->GetVstInstance(0, 5, model), manager->GetVstInstance(0, 5, 0));
    }
    EXPECT_NE(manager->GetVstInstance(0, 1, 4), manager->GetVstInstance(0, 2, 4)) << "one instance per pedal slot";
    EXPECT_EQ(manager->GetVstInstance(13, 0, 0), nullptr);
    EXPECT_EQ(manager->GetVstInstance(-1, 0, 0), nullptr);
    EXPECT_EQ(manager->GetVstInstance(0, 9, 0), nullptr);
    // A slot of -2 is refused although -1 means the selected slot; models differ here, as anything
    // below -1 acts as -1.
    EXPECT_EQ(manager->GetVstInstance(0, -2, 0), nullptr);
    EXPECT_EQ(manager->GetVstInstance(0, 9, -1), nullptr);
    // Outside group 0 a slot and model of 4 do not hinder the lookup, even where the group has a
    // single module.
    for (int group = 1; group <= 12; ++group)
        EXPECT_NE(manager->GetVstInstance(group, 4, 4), nullptr) << "group " << group;
    EXPECT_NE(manager->GetVstInstance(7, 0, 0), manager->GetVstInstance(8, 0, 0));
}

namespace
{
// The counters and the status are atomic because the manager's thread calls the player while the
// test thread reads them.
struct FakePlayer : CTUSongPlayerControl
{
    int GetPlayingStatus() override { return status; }
    // Reports playing from now on, as a real player would, so that a later trigger meets a song
    // already under way.
    void Play() override
    {
        ++plays;
        status = kPlaying;
    }
    void CancelerSettingsChanged() override { ++cancelerChanges; }
    std::atomic<int> status { kStopped };
    std::atomic<int> plays { 0 };
    std::atomic<int> cancelerChanges { 0 };
};

// The events travel in the pointer argument and no effect is given. The callback is static, so the
// trigger has to reach the manager without being handed one.
VstIntPtr sendEvents(VstInt32 opcode, VstEvents* events)
{
    return CTUEffectManager::VSTMasterCallback(nullptr, opcode, 0, 0, events, 0.0f);
}
} // namespace

using CountIn = ManagerFixture;

TEST_F(CountIn, OnlyTheCountInNoteOnSetsThePlayTrigger)
{
    // Every case after the first changes one thing in the triggering event: the opcode, the type
    // or a single byte.
    struct Case
    {
        const char* what;
        VstInt32 opcode;
        VstInt32 type;
        unsigned char bytes[3];
        bool triggers;
    };
    const Case cases[] = {
        { "the count-in note-on", 8, kVstMidiType, { 0x90, 0x5A, 0x7F }, true },
        { "another host request", 7, kVstMidiType, { 0x90, 0x5A, 0x7F }, false },
        { "another note", 8, kVstMidiType, { 0x90, 0x5B, 0x7F }, false },
        { "another velocity", 8, kVstMidiType, { 0x90, 0x5A, 0x7E }, false },
        { "a note-off", 8, kVstMidiType, { 0x80, 0x5A, 0x7F }, false },
        { "no MIDI event", 8, 2, { 0x90, 0x5A, 0x7F }, false },
    };
    for (const auto& c : cases)
    {
        VstMidiEvent event;
        event.type = c.type;
        // The bytes are kept unsigned in the table because 0x90 does not fit a signed char; the
        // cast keeps the bit pattern.
        for (int i = 0; i < 3; ++i)
            event.midiData[i] = static_cast<char>(c.bytes[i]);
        VstEvents events;
        events.numEvents = 1;
        // A MIDI event starts with the same header fields as the generic event, and the type field
        // tells the receiver which one it has.
        events.events[0] = reinterpret_cast<VstEvent*>(&event);
        EXPECT_EQ(sendEvents(c.opcode, &events), 0);
        EXPECT_EQ(manager->IsPlayTriggered(), c.triggers) << c.what;
        FakePlayer player;
        manager->SetSongPlayer(&player);
        manager->startThread();
        // With a trigger the thread ends by itself. Without one it polls on, so waiting without a
        // limit would hang and it has to be told to stop.
        if (c.triggers)
            manager->waitForThreadToExit(-1); // serves the trigger and ends
        else
            manager->stopThread(-1);
        // The player is local to this round, so it is detached before it goes out of scope; the
        // thread has ended by then.
        manager->SetSongPlayer(nullptr);
        EXPECT_EQ(player.plays, c.triggers ? 1 : 0);
        // The thread must have consumed the trigger. A leftover would spoil the next case, hence
        // the assert.
        ASSERT_FALSE(manager->IsPlayTriggered());
    }
    VstEvents empty; // no first event at all
    EXPECT_EQ(sendEvents(8, &empty), 0);
    EXPECT_EQ(sendEvents(8, nullptr), 0);
    EXPECT_FALSE(manager->IsPlayTriggered());
}

TEST_F(CountIn, TwoTriggersStartPlaybackOnceAndNeverWhilePlaying)
{
    VstMidiEvent event;
    event.midiData[0] = static_cast<char>(0x90);
    event.midiData[1] = 0x5A;
    event.midiData[2] = 0x7F;
    VstEvents events;
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&event);

    FakePlayer player;
    manager->SetSongPlayer(&player);
    sendEvents(8, &events);
    // The trigger is a flag and not a count: two events before the thread runs lead to one Play.
    sendEvents(8, &events);
    manager->startThread();
    manager->waitForThreadToExit(-1);
    EXPECT_EQ(player.plays, 1);

    // The fake player still reports playing from the first start, so the thread consumes this
    // trigger and ends without calling Play.
    sendEvents(8, &events);
    manager->startThread();
    manager->waitForThreadToExit(-1);
    EXPECT_EQ(player.plays, 1) << "already playing";
    EXPECT_FALSE(manager->IsPlayTriggered());

    // No trigger: it polls until asked to stop, and a trigger that comes
    // later still starts the song.
    player.status = CTUSongPlayerControl::kStopped;
    const long long polls = manager->GetUntriggeredPolls();
    manager->startThread();
    // Waits for two more polls, which shows that the thread keeps looping and did not just look
    // once. The limit of 5000 sleeps of a millisecond keeps a stuck thread from hanging the test.
    for (int i = 0; i < 5000 && manager->GetUntriggeredPolls() < polls + 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(manager->GetUntriggeredPolls(), polls + 2);
    EXPECT_TRUE(manager->isThreadRunning());
    sendEvents(8, &events);
    manager->waitForThreadToExit(-1);
    EXPECT_EQ(player.plays, 2);
    manager->SetSongPlayer(nullptr);
}

TEST(EffectManagerStartUp, AMissingTemplateIsAClearFailureAndNothingDereferencesIt)
{
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    const juce::File real = juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources");
    // The rounds offer just the guitar template, just the QXR template, and neither; initialize
    // has to fail in each.
    for (const char* present : { "GuitarProgram_Template", "QXRProgram_Template", "" })
    {
        SCOPED_TRACE(present);
        // Empties the folder so that the template of the previous round cannot help this one.
        bundle.resources().deleteRecursively();
        bundle.resources().createDirectory();
        if (*present != '\0')
            real.getChildFile(juce::String(present) + ".xml").copyFileTo(bundle.resources().getChildFile(juce::String(present) + ".xml"));
        CGRVResource::CreateInstance();
        auto* manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        EXPECT_FALSE(manager->initialize());
        float planes[3][16] {};
        float* in[3] = { planes[0], planes[1], planes[2] };
        // The same planes serve as input and output. The second call covers a block that follows
        // whatever the first one handled.
        manager->Process(0, in, in, 16);
        manager->Process(0, in, in, 16);
        // Without the guitar template there is no program to name a selected slot, so slot -1
        // gives null. Slot 3 still resolves, because the instances do not depend on the templates.
        if (juce::String(present) != "GuitarProgram_Template")
        {
            EXPECT_EQ(manager->GetCurrentGuitarProgram(), nullptr);
            EXPECT_EQ(manager->GetVstInstance(0, -1, -1), nullptr);
            EXPECT_NE(manager->GetVstInstance(0, 3, -1), nullptr);
        }
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
    }
}

TEST_F(ManagerFixture, LoadsBothTemplatesAsWorkingCopies)
{
    ASSERT_NE(manager->GetWorkingGuitarItem(), nullptr);
    ASSERT_NE(manager->GetWorkingQXRItem(), nullptr);
    EXPECT_TRUE(manager->GetWorkingGuitarItem()->IsEffect());
    EXPECT_TRUE(manager->GetWorkingQXRItem()->IsQXR());
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetParent(), nullptr);
    EXPECT_EQ(manager->GetCurrentGuitarProgram(), manager->GetWorkingGuitarProgram());
    // The start-up load has queued its request and no block has been processed yet to take it.
    EXPECT_EQ(manager->GetNumPendingRequests(), 1);
    // A second load of the QXR default keeps the working QXR program.
    EXPECT_TRUE(manager->GetWorkingGuitarItem()->isExtracted());
    EXPECT_TRUE(manager->GetWorkingQXRItem()->isExtracted());
    for (int slot = 0; slot < 9; ++slot)
    {
        const auto s = static_cast<std::size_t>(slot);
        EXPECT_EQ(manager->GetCurrentGuitarProgram()->m_aModules[s].m_iModel, CTUGuitarProgram::kDefaultModels[s]);
        // The default chain order is the identity: position 0 holds slot 0, and so on up to 8.
        EXPECT_EQ(manager->GetCurrentGuitarProgram()->m_aiOrder[s], slot);
    }
    CTUQXRData* qxr = manager->GetWorkingQXRItem();
    EXPECT_TRUE(manager->LoadDefaultQXRProgram(true));
    // The same pointer means that the load reported success without replacing the item.
    EXPECT_EQ(manager->GetWorkingQXRItem(), qxr);
}

TEST_F(ManagerFixture, ProgramLoadNotifiesOnceAndQueuesOneRequest)
{
    struct Listener : CTUEffectListener
    {
        void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { ++changes; }
        int changes = 0;
    } listener;
    manager->AddListener(&listener);
    CTUFXData* item = manager->GetWorkingGuitarItem();
    // The load below replaces the working item, and the reference keeps the old one alive for the
    // comparisons that follow.
    item->Retain();
    const int before = manager->GetNumPendingRequests();
    EXPECT_TRUE(manager->SetGuitarProgram(item, true));
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(manager->GetNumPendingRequests(), before + 1);
    // The same id at a different address: the manager works on a copy, so edits do not reach the
    // item passed in.
    EXPECT_NE(manager->GetWorkingGuitarItem(), item) << "a private copy";
    EXPECT_EQ(manager->GetWorkingGuitarItem()->GetID(), item->GetID());
    EXPECT_TRUE(manager->IsNotificationEnabled());
    item->Release();
    // A null item is accepted and returns true, but it must not notify, so the count stays at 1.
    EXPECT_TRUE(manager->SetGuitarProgram(nullptr, true));
    EXPECT_EQ(listener.changes, 1);
    manager->RemoveListener(&listener);
}

// The song player refills what it canceled ahead once per change the user
// makes: a whole QXR program is one change, a marker's program none (it
// takes over at the marker), and nothing outside the canceler is one.
TEST_F(ManagerFixture, TheSongPlayerHearsOfEachCancelerChangeOnce)
{
    FakePlayer player;
    manager->SetSongPlayer(&player);
    CTUQXRData* item = manager->GetWorkingQXRItem();
    // Loading a QXR program may replace the working item, yet later steps still use this one, so
    // it is held until the end.
    item->Retain();
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int told;
    };
    // The steps run in order on one manager, so each starts from the state the previous one left.
    const Step steps[] = {
        { "a QXR program", [&] { EXPECT_TRUE(manager->SetQXRProgram(item, true)); }, 1 },
        { "a canceler setting", [&] { manager->SetParameter(CTUEffectManager::kGroupCanceler, 0, 1.0, -1, true); }, 1 },
        { "a marker's QXR program", [&] { EXPECT_TRUE(manager->SetMarkerQXRProgram(item)); }, 0 },
        { "the Lo/Hi boost", [&] { manager->SetParameter(CTUEffectManager::kGroupLoudness, 0, 10.0, -1, true); }, 0 },
        { "an amp setting", [&] { manager->SetParameter(CTUEffectManager::kGroupChain, 1, 0.5, 0, true); }, 0 },
    };
    for (const auto& step : steps)
    {
        // Only the difference counts, which keeps notices from earlier steps out of this one.
        const int before = player.cancelerChanges;
        step.change();
        EXPECT_EQ(player.cancelerChanges - before, step.told) << step.what;
    }
    manager->SetSongPlayer(nullptr);
    item->Release();
}

namespace
{
// Peak of one second of the metronome's stage with its start switch on.
float metronomePeak(CTUEffectManager& manager)
{
    AudioEffectX* metronome = manager.GetVstInstance(CTUEffectManager::kGroupMetronome, -1, -1);
    float on = 1.0f;
    // Sent straight to the module, past the manager's own parameter handling.
    metronome->vendorSpecific(ModuleCommands::kOpSetParameterFromGui, 4, &on, -1.0f);
    float plane[256] {};
    float* out[1] = { plane };
    float peak = 0.0f;
    // 172 blocks of 256 make 44032 samples, about one second at 44.1 kHz. The peak is kept over
    // all of them, since a click can fall in any block.
    for (int block = 0; block < 172; ++block)
    {
        // The input is null because this stage produces its own sound.
        manager.Process(3, nullptr, out, 256);
        for (const float v : plane)
            peak = std::max(peak, std::abs(v));
    }
    return peak;
}
} // namespace

TEST(EffectManagerStartUp, MetronomeSoundsComeFromTheBundleAndAMissingOneIsSilent)
{
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle(temp.file());
    const juce::File real = juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources");
    // The round with sounds proves that the metronome is heard at all; without it, silence in the
    // second round would show nothing.
    for (const bool withSounds : { true, false })
    {
        SCOPED_TRACE(withSounds ? "with sounds" : "without sounds");
        // Starts each round from a full copy of the real resources, so the sounds are the only
        // thing that differs.
        bundle.resources().deleteRecursively();
        real.copyDirectoryTo(bundle.resources());
        if (!withSounds)
            for (const char* name : CTUEffectManager::sm_asMetronomeResName)
                bundle.resources().getChildFile(juce::String(name) + ".pcm").deleteFile();
        CGRVResource::CreateInstance();
        auto* manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        // Initialize succeeds in both rounds: a missing sound is tolerated, while a missing
        // template makes it fail.
        ASSERT_TRUE(manager->initialize());
        const float peak = metronomePeak(*manager);
        if (withSounds)
            EXPECT_GT(peak, 0.01f);
        else
            EXPECT_EQ(peak, 0.0f);
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
    }
}
