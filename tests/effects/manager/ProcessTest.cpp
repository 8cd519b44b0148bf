/*
 * Checks the audio pass of the manager with probes as modules: routing between stereo and mono
 * slots, the hand-over of queued requests, the processing switch, the separate stages and the
 * fan-outs. A test edits the working program, queues a request and calls pass() to have it served.
 * The pass that takes a program over still runs the old state, so a change reaches the samples one
 * pass later, and several tests call pass() twice for that reason.
 */
#include "ProbeFixture.h"

#include <thread>

namespace
{
using F = CTUEffectFactory;
// Types the manager passes to CreateModule for slots 0, 1 and 8. Expected gains and log entries
// are built from them, so they must match the manager's own numbers.
constexpr int kProgramLevelType = 18;
constexpr int kPedal1Type = 3;
constexpr int kReverbType = 10;
} // namespace

using ChainPass = ProbeFixture;

TEST_F(ChainPass, WithEverySlotOffTheOutputIsTheInput)
{
    runOnly({});
    // The amp is compared with its own count from just before the pass, so runs during set-up do
    // not matter.
    const int ampCalls = manager->probe(0, 3, -1)->processCalls;
    pass();
    // Exact equality is meant: with no slot on, the samples are copied and no arithmetic may touch
    // them.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kFrames; ++k)
            EXPECT_EQ(outData[c][k], inData[c][k]);
    EXPECT_EQ(manager->probe(0, 3, -1)->processCalls, ampCalls);
}

TEST_F(ChainPass, StereoToMonoAveragesAndMonoOutputReachesBothChannels)
{
    // Gain (stereo) then pedal 1 (mono), the default order.
    runOnly({ 0, 1 });
    // Model -1 asks for the instance the slot uses now, or for the pending one while a swap is
    // marked.
    ProbeModule* gain = manager->probe(0, 0, -1);
    ProbeModule* pedal = manager->probe(0, 1, -1);
    // Writing one plane makes the probe behave as a mono module. The second output channel can
    // then match only if the chain copies the first one.
    pedal->planesWritten = 1;
    pass();

    const float g = ProbeManager::gainOf(kProgramLevelType, 0);
    const float p = ProbeManager::gainOf(kPedal1Type, CTUGuitarProgram::kDefaultModels[1]);
    for (int k = 0; k < kFrames; ++k)
    {
        EXPECT_EQ(gain->received[2][k], inData[2][k]) << "stereo module: clean guitar on the third plane";
        // Each channel gets the gain before the two are averaged. Type 18 kind 0 gives 1 + 1.8 =
        // 2.8, so inputs of 0.5 and 0.25 become (1.4 + 0.7) * 0.5 = 1.05. The expression keeps
        // this order of operations because EXPECT_EQ allows no rounding difference.
        const float mixed = (inData[0][k] * g + inData[1][k] * g) * 0.5f;
        EXPECT_EQ(pedal->received[0][k], mixed);
        EXPECT_EQ(pedal->received[1][k], inData[2][k]) << "mono module: clean guitar on the second plane";
        EXPECT_EQ(outData[0][k], mixed * p);
        EXPECT_EQ(outData[1][k], mixed * p) << "a mono end is copied to both channels";
    }
}

TEST_F(ChainPass, MonoBeforeStereoGivesTheStereoModuleBothChannels)
{
    runOnly({ 1, 8 });
    ProbeModule* pedal = manager->probe(0, 1, -1);
    ProbeModule* reverb = manager->probe(0, 8, -1);
    pedal->planesWritten = 1;
    pass();

    const float p = ProbeManager::gainOf(kPedal1Type, CTUGuitarProgram::kDefaultModels[1]);
    const float r = ProbeManager::gainOf(kReverbType, CTUGuitarProgram::kDefaultModels[8]);
    // A mono module at the head of the chain takes the first input plane as it is, without
    // averaging in the second. The pedal writes only its first plane, so the equal second plane at
    // the reverb comes from the chain.
    for (int k = 0; k < kFrames; ++k)
    {
        EXPECT_EQ(reverb->received[0][k], inData[0][k] * p);
        EXPECT_EQ(reverb->received[1][k], inData[0][k] * p);
        EXPECT_EQ(reverb->received[2][k], inData[2][k]);
        EXPECT_EQ(outData[1][k], inData[0][k] * p * r);
    }
}

TEST_F(ChainPass, RunsTheSlotsInTheCurrentOrder)
{
    // The second list gives the slot at each position. Of the enabled slots, 8 stands first, 3
    // third and 1 last, so they must run as 8, 3, 1 although they are enabled as 3, 8, 1.
    runOnly({ 3, 8, 1 }, { 8, 0, 3, 2, 4, 5, 6, 7, 1 });
    pass();
    std::vector<std::string> processed;
    // The log also holds clear entries, which would break the comparison of neighbours.
    for (const auto& entry : manager->log)
        if (entry.find("process") != std::string::npos)
            processed.push_back(entry);
    const std::string reverb = std::to_string(kReverbType) + "/" + std::to_string(CTUGuitarProgram::kDefaultModels[8]);
    const std::string amp = "5/" + std::to_string(CTUGuitarProgram::kDefaultModels[3]);
    const std::string pedal = "3/" + std::to_string(CTUGuitarProgram::kDefaultModels[1]);
    // Guards the iterator arithmetic below. Only the last three entries count, as earlier passes
    // may have logged more.
    ASSERT_GE(processed.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(processed.end() - 3, processed.end()),
              (std::vector<std::string> { reverb + " process", amp + " process", pedal + " process" }));
}

TEST_F(ChainPass, AnOrderThatIsNoPermutationIsNotTakenOver)
{
    // A reversed order is installed first, so that keeping it can be told apart from falling back
    // to the default order 0 to 8.
    runOnly({ 3 }, { 8, 7, 6, 5, 4, 3, 2, 1, 0 });
    // This order breaks the rule twice: slot 0 is repeated and 99 is no slot.
    change([](CTUGuitarProgram& program) { program.m_aiOrder = { 0, 0, 0, 0, 0, 0, 0, 0, 99 }; });
    pass();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(manager->GetCurrentOrder(i), 8 - i);
}

using HandOver = ProbeFixture;

TEST_F(HandOver, StartsWithModelZeroAndTakesTheDefaultProgramOverAfterTheFirstPass)
{
    EXPECT_EQ(manager->GetNumPendingRequests(), 1) << "the default program's load queued one";
    for (int slot = 0; slot < 9; ++slot)
    {
        // Until the first request is served the chain points at model 0 of each slot, with every
        // slot off, whatever the default program says.
        EXPECT_EQ(manager->GetCurrentVstInstance(slot), manager->GetVstInstance(0, slot, 0));
        EXPECT_FALSE(manager->IsCurrentSlotOn(slot));
        EXPECT_EQ(manager->GetCurrentOrder(slot), slot);
        EXPECT_EQ(manager->IsSlotStereo(slot), slot == 0 || slot >= 6);
    }
    // Slot 3 has to be idle under both its start-up model 0 and model 2, the one that runs once
    // the program is taken over.
    EXPECT_EQ(manager->probe(0, 3, 0)->processCalls + manager->probe(0, 3, 2)->processCalls, 0);

    pass();
    for (int slot = 0; slot < 9; ++slot)
    {
        const int model = CTUGuitarProgram::kDefaultModels[static_cast<std::size_t>(slot)];
        EXPECT_EQ(manager->GetCurrentVstInstance(slot), manager->GetVstInstance(0, slot, model));
        EXPECT_EQ(manager->IsCurrentSlotOn(slot),
                  manager->GetCurrentGuitarProgram()->m_aModules[static_cast<std::size_t>(slot)].m_bOn);
        EXPECT_FALSE(manager->IsSwapPending(slot));
    }
    EXPECT_EQ(manager->probe(0, 3, 2)->processCalls, 0) << "the pass that took it over ran the old state";
    pass();
    EXPECT_EQ(manager->probe(0, 3, 2)->processCalls, 1);
}

TEST_F(HandOver, QueuedRequestsAreServedOnePerPassEachApplyingTheWholeState)
{
    pass();
    // change() queues a request of its own, so the two calls after it bring the count to 3. The
    // passes then take it to 2, 1 and 0.
    change([](CTUGuitarProgram& program) { program.m_aModules[4].m_bOn = false; });
    manager->DoSomethingInProcess(CTUEffectManager::kChangeOnOff);
    manager->DoSomethingInProcess(CTUEffectManager::kChangeOrder);
    EXPECT_EQ(manager->GetNumPendingRequests(), 3);
    pass();
    EXPECT_FALSE(manager->IsCurrentSlotOn(4)) << "the first already installs everything";
    EXPECT_EQ(manager->GetNumPendingRequests(), 2);
    pass();
    pass();
    EXPECT_EQ(manager->GetNumPendingRequests(), 0);
}

TEST_F(HandOver, ABusyLockLeavesTheRequestForALaterPass)
{
    pass();
    change([](CTUGuitarProgram& program) { program.m_aModules[3].m_bOn = false; });

    std::atomic<bool> holding { false };
    std::atomic<bool> release { false };
    // The lock has to be held by another thread. A JUCE critical section is re-entrant, so a try
    // from the thread that already owns it would succeed and the pass would not be refused.
    std::thread holder([&] {
        const juce::ScopedLock lock(manager->GetManagerLock());
        holding = true;
        while (!release)
            std::this_thread::yield();
    });
    // Waiting here makes sure the lock is taken before the pass runs; otherwise the pass could win
    // the race and serve the request.
    while (!holding)
        std::this_thread::yield();
    pass();
    // These checks are EXPECT and not ASSERT on purpose of flow: an early return here would
    // destroy a joinable thread, which ends the whole test program.
    EXPECT_EQ(manager->GetNumPendingRequests(), 1) << "the pass did not wait for the lock";
    EXPECT_TRUE(manager->IsCurrentSlotOn(3));
    release = true;
    holder.join();

    pass();
    EXPECT_EQ(manager->GetNumPendingRequests(), 0);
    EXPECT_FALSE(manager->IsCurrentSlotOn(3));
}

TEST_F(HandOver, AModelSwapIsMarkedUntilTheNextPass)
{
    pass();
    AudioEffectX* before = manager->GetVstInstance(0, 8, -1);
    {
        // The new model, the pending instance and the request belong together. Serving a request
        // needs this lock, so a pass cannot take over a half-made swap.
        const juce::ScopedLock lock(manager->GetManagerLock());
        manager->GetWorkingGuitarProgram()->m_aModules[8].m_iModel = 11;
        AudioEffectX* pending = manager->SetPendingInstance(8, 11);
        manager->DoSomethingInProcess(CTUEffectManager::kChangeModel);
        EXPECT_EQ(pending, manager->GetVstInstance(0, 8, 11));
    }
    // The two lookups differ between the mark and the next pass: model -1 already answers with the
    // pending instance, while the current instance, the one the chain runs, is still the old one.
    EXPECT_EQ(manager->GetVstInstance(0, 8, -1), manager->GetVstInstance(0, 8, 11)) << "pending while marked";
    EXPECT_EQ(manager->GetCurrentVstInstance(8), before);
    pass();
    EXPECT_EQ(manager->GetCurrentVstInstance(8), manager->GetVstInstance(0, 8, 11));
    EXPECT_FALSE(manager->IsSwapPending(8));
}

TEST_F(HandOver, AClearIsDoneOnTheAudioThreadRightBeforeTheInstancesNextPass)
{
    pass();
    // The second pass is the first one to run the default program's amp. Clearing the log
    // afterwards leaves only what the request causes.
    pass();
    manager->log.clear();
    manager->RequestClearDspRam(manager->GetVstInstance(0, 3, -1));
    EXPECT_TRUE(manager->log.empty()) << "nothing reaches the module from the requesting thread";
    pass();
    const std::string amp = "5/" + std::to_string(CTUGuitarProgram::kDefaultModels[3]);
    const auto clear = std::find(manager->log.begin(), manager->log.end(), amp + " clear");
    ASSERT_NE(clear, manager->log.end());
    // The clear must not be the last entry, as the next line reads the one after it. That
    // neighbour has to be the amp's own pass, with no other module in between.
    ASSERT_NE(clear + 1, manager->log.end());
    EXPECT_EQ(*(clear + 1), amp + " process");
    pass();
    EXPECT_EQ(std::count(manager->log.begin(), manager->log.end(), amp + " clear"), 1) << "served once";
}

// The probe answers no descriptor, so its initial values read as 0.
TEST_F(HandOver, SlotSetUpSendsTheStoredValuesTheInitialOnesBeyondThemAndRequestsAClear)
{
    pass();
    const juce::ScopedLock lock(manager->GetManagerLock());
    CTUGuitarProgram& program = *manager->GetWorkingGuitarProgram();
    program.m_aModules[8].m_adValues[0] = 42.0;
    // Index 1 lies beyond the stored count of 1 set below, so 43 counts as not stored. Set-up
    // replaces it with the initial value in both the program and the module, and raises the count
    // to the number the model has.
    program.m_aModules[8].m_adValues[1] = 43.0;
    program.m_aModules[8].m_iNumParams = 1;
    manager->SetUpChainSlot(8);
    const CTUEffectAttributes attributes(*manager);
    EXPECT_EQ(program.m_aModules[8].m_iNumParams, attributes.GetNumVstParams(8, program.m_aModules[8].m_iModel));
    ProbeModule* reverb = manager->probe(0, 8, -1);
    EXPECT_EQ(reverb->parameters[0], 42.0f);
    EXPECT_EQ(reverb->parameters[1], 0.0f) << "a value the program did not store";
    EXPECT_EQ(program.m_aModules[8].m_adValues[1], 0.0);
    // The map has one entry per index sent, so its size shows that every parameter was sent and
    // none beyond the count.
    EXPECT_EQ(static_cast<int>(reverb->parameters.size()), program.m_aModules[8].m_iNumParams);
    EXPECT_TRUE(manager->IsSwapPending(8));
}

using ProcessingSwitch = ProbeFixture;

TEST_F(ProcessingSwitch, TakesEffectOnePassLateAndRequestsAreStillServed)
{
    pass();
    runOnly({ 3 });
    ProbeModule* amp = manager->probe(0, 3, -1);
    const int callsBefore = amp->processCalls;

    manager->enableEffectProcess(false);
    // The query answers with the requested state at once, although the chain follows one pass
    // later.
    EXPECT_FALSE(manager->isEffectProcessRunning());
    pass();
    EXPECT_EQ(amp->processCalls, callsBefore + 1) << "the first pass after the call still runs the chain";
    // Turning the amp off does not explain the unchanged count below: the pass that serves this
    // request would still have run the old state. Only the processing switch keeps the amp idle.
    change([](CTUGuitarProgram& program) { program.m_aModules[3].m_bOn = false; });
    pass();
    EXPECT_EQ(amp->processCalls, callsBefore + 1);
    EXPECT_EQ(manager->GetNumPendingRequests(), 0) << "served while processing is off";
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kFrames; ++k)
            EXPECT_EQ(outData[c][k], inData[c][k]);
}

TEST_F(ProcessingSwitch, NotifiesEveryCallEvenWithoutAChange)
{
    struct Listener : CTUEffectListener
    {
        void effectProcessStarted(CTUEffectManager*) override { events += "+"; }
        void effectProcessStopped(CTUEffectManager*) override { events += "-"; }
        std::string events;
    } listener;
    CTUEffectListener silent; // overrides nothing
    manager->AddListener(&listener);
    manager->AddListener(&silent);
    manager->AddListener(&listener);
    manager->enableEffectProcess(true);
    manager->enableEffectProcess(false);
    manager->enableEffectProcess(false);
    // Three calls to a listener registered twice give six events: two for the first call and four
    // for the two stops, the second of which changes nothing.
    EXPECT_EQ(listener.events, "++----") << "registered twice: told twice";
    // The listeners are locals and the manager outlives this function, so their registrations are
    // taken back here, twice for the one added twice.
    manager->RemoveListener(&listener);
    manager->RemoveListener(&listener);
    manager->RemoveListener(&silent);
}

using Stages = ProbeFixture;

TEST_F(Stages, EachStageRunsItsModuleOnItsPlanes)
{
    struct Case
    {
        int stage;
        int group;
        int planesOut; // planes the stage leaves as the module's output
    };
    // With four planes the probe reads and writes plane index 3, so the fixture's arrays need four
    // planes even though a probe records only three. Stages 3, 4, 6 and 12 behave differently or
    // are checked in the next test.
    const Case cases[] = { { 1, 1, 1 }, { 2, 2, 1 }, { 5, 5, 2 }, { 7, 7, 4 }, { 8, 8, 4 },
                           { 9, 9, 1 }, { 10, 10, 2 }, { 11, 11, 1 } };
    manager->SetPickupBypass(false);
    manager->DoSomethingInProcess(CTUEffectManager::kChangeOnOff);
    // The default program's request is still queued ahead of the on/off one, and a pass serves a
    // single request, so it takes two passes for the pickup to become active.
    pass();
    pass();
    ASSERT_TRUE(manager->IsPickupActive());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        ProbeModule* module = manager->probe(c.group, -1, -1);
        module->planesWritten = c.planesOut;
        // Stage 1 also runs the tuner module of group 11, so that probe has a count before its own
        // case comes up. Comparing with the count just before the call keeps the cases
        // independent.
        const int before = module->processCalls;
        manager->Process(c.stage, in, out, kFrames);
        EXPECT_EQ(module->processCalls, before + 1);
        EXPECT_EQ(module->received[0][3], inData[0][3]);
    }
}

TEST_F(Stages, SwitchesAndPassThroughs)
{
    // Filling the output with -5 makes an unwritten plane recognisable, as opposed to one that was
    // written with a copy of the input.
    const auto reset = [this] {
        for (auto& plane : outData)
            std::fill(std::begin(plane), std::end(plane), -5.0f);
    };
    const auto outIsIn = [this](int c) { return std::equal(inData[c], inData[c] + kFrames, outData[c]); };
    const auto untouched = [this](int c) {
        return std::all_of(outData[c], outData[c] + kFrames, [](float v) { return v == -5.0f; });
    };

    pass();
    reset();
    manager->Process(12, in, out, kFrames);
    manager->Process(13, in, out, kFrames);
    manager->Process(-1, in, out, kFrames);
    for (int c = 0; c < kPlanes; ++c)
        EXPECT_TRUE(untouched(c)) << "stage 12 and stages outside the table leave the planes alone";

    reset();
    ProbeModule* pickup = manager->probe(2, -1, -1);
    ASSERT_FALSE(manager->IsPickupActive()) << "bypassed at start-up: the first request keeps it off";
    manager->Process(2, in, out, kFrames);
    EXPECT_EQ(pickup->processCalls, 0);
    EXPECT_TRUE(outIsIn(0));
    EXPECT_TRUE(untouched(1)) << "pickup off writes only the first plane";

    reset();
    // Stage 4 has no module to run here: it copies the first two planes and leaves the third.
    manager->Process(4, in, out, kFrames);
    EXPECT_TRUE(outIsIn(0) && outIsIn(1) && untouched(2));

    reset();
    ProbeModule* loudness = manager->probe(6, -1, -1);
    manager->Process(6, in, out, kFrames);
    EXPECT_EQ(loudness->processCalls, 0);
    EXPECT_TRUE(outIsIn(0) && outIsIn(1));
    // Unlike the pickup switch, this one works on the very next call, with no request or pass in
    // between. The same holds for bypassTuner below.
    manager->SetLoHiBoostActive(true);
    manager->Process(6, in, out, kFrames);
    EXPECT_EQ(loudness->processCalls, 1);

    ProbeModule* tuner = manager->probe(11, -1, -1);
    manager->Process(1, in, out, kFrames);
    EXPECT_EQ(tuner->processCalls, 1);
    manager->bypassTuner(true);
    manager->Process(1, in, out, kFrames);
    EXPECT_EQ(tuner->processCalls, 1) << "bypassed: the high-pass filter only";
    // This is a total since creation: both calls of stage 1 ran the filter, with and without the
    // tuner.
    EXPECT_EQ(manager->probe(1, -1, -1)->processCalls, 2);

    reset();
    manager->Process(3, in, out, kFrames);
    EXPECT_EQ(manager->probe(3, -1, -1)->processCalls, 1);
}

TEST_F(Stages, FanOutsReachEveryInstanceAndTheCurrentOnesTwice)
{
    manager->SetSampleRate(44100.0);
    manager->SetBlockSize(256);
    manager->Resume();
    manager->Suspend();
    std::vector<AudioEffectX*> current;
    // No pass has run, so the current instances are still model 0 of each slot. They get each call
    // twice, once as an instance and once as a current one: slot 3 model 0 expects 2, slot 3 model
    // 1 expects 1.
    for (int slot = 0; slot < 9; ++slot)
        current.push_back(manager->GetCurrentVstInstance(slot));
    int instances = 0;
    const auto check = [&](AudioEffectX* instance) {
        auto* probe = static_cast<ProbeModule*>(instance);
        const int expected = std::count(current.begin(), current.end(), instance) > 0 ? 2 : 1;
        for (const char* call : { "blockSize", "sampleRate", "resume", "suspend" })
            EXPECT_EQ(probe->fanOutCalls[call], expected) << call;
        EXPECT_EQ(probe->getSampleRate(), 44100.0f);
        ++instances;
    };
    // Slots 0 and 5 are left out of the loop and checked once each below, with model 0 only.
    for (int slot = 1; slot < 9; ++slot)
        for (int model = 0; model <= CTUEffectAttributes::GetHighestModel(slot); ++model)
            if (slot != 5)
                check(manager->GetVstInstance(0, slot, model));
    for (int group = 1; group <= 12; ++group)
        check(manager->GetVstInstance(group, -1, -1));
    check(manager->GetVstInstance(0, 0, 0));
    check(manager->GetVstInstance(0, 5, 0));
    // Matching both the visited and the created number against the constant shows that the walk
    // above missed no instance and met none twice.
    EXPECT_EQ(instances, CTUEffectManager::kNumInstances);
    EXPECT_EQ(manager->created, CTUEffectManager::kNumInstances);
}
