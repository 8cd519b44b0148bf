// The audio thread runs the stages in the engine's order at 256-frame blocks
// while the message thread changes models, order, connections and
// parameters. Built with ThreadSanitizer over the manager and the modules:
// any report fails the test, and no output sample may be NaN.
#include "dsp/framework/ModuleCommands.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "tests/effects/manager/ManagerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace
{
constexpr int kFrames = 256;
constexpr int kPlanes = 10;
// Walked from left to right for each block. The numbers are the stage arguments of Process, and 0
// is the one that gets the chain buffers.
constexpr int kStageOrder[] = { 12, 7, 1, 9, 2, 0, 10, 3, 5, 6, 8 };
constexpr auto kDuration = std::chrono::seconds(10);

// The pointer tables refer to the object's own arrays, so a copy would still point into the
// original. The audio thread builds one and keeps it for its whole run.
struct Block
{
    float data[kPlanes][kFrames] {};
    float work[3][kFrames] {};
    float* planes[kPlanes] {};
    float* chainIn[3] {};
    float* chainOut[3] {};

    Block()
    {
        for (int c = 0; c < kPlanes; ++c)
            planes[c] = data[c];
        // The first two chain inputs share plane 0 and the third reads plane 1. The outputs go to
        // work, apart from the planes the other stages process in place.
        chainIn[0] = chainIn[1] = data[0];
        chainIn[2] = data[1];
        for (int c = 0; c < 3; ++c)
            chainOut[c] = work[c];
    }

    // The sine runs on across blocks: frame 0 of block 1 is sample 256, not 0 again. Only planes 0
    // and 1 are refilled; the other eight keep what the stages left in them.
    void fill(int blockIndex)
    {
        for (int k = 0; k < kFrames; ++k)
        {
            const float t = static_cast<float>(blockIndex * kFrames + k) / 44100.0f;
            data[0][k] = 0.5f * std::sin(2.0f * 3.14159265f * 110.0f * t);
            data[1][k] = data[0][k];
        }
    }
};

bool hasNaN(float* const* planes, int count)
{
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < kFrames; ++k)
            if (std::isnan(planes[c][k]))
                return true;
    return false;
}

// The engine's callback in miniature: every stage in its order, block after
// block, until finish.
struct AudioThread
{
    // The manager is held by reference and must outlive the thread.
    explicit AudioThread(CTUEffectManager& manager)
        : thread([this, &manager] {
              Block block;
              // Looked at once a block, so a stop lets the pass under way run through all its
              // stages.
              for (int n = 0; !stop.load(); ++n)
              {
                  block.fill(n);
                  for (const int stage : kStageOrder)
                  {
                      if (stage == 0)
                      {
                          manager.Process(0, block.chainIn, block.chainOut, kFrames);
                          // Set and never cleared, so a single bad block is enough to fail the
                          // test at its end.
                          if (hasNaN(block.chainOut, 2))
                              sawNaN = true;
                      }
                      else
                      {
                          manager.Process(stage, block.planes, block.planes, kFrames);
                      }
                  }
                  blocks.fetch_add(1);
              }
          })
    {
    }
    ~AudioThread() { finish(); }
    // Can be called again: after the first join the thread is no longer joinable. The tests call
    // it before reading the results, and the destructor calls it for a test that leaves early,
    // since destroying a thread still joinable ends the program.
    void finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<bool> stop { false };
    std::atomic<bool> sawNaN { false };
    std::atomic<int> blocks { 0 };
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses the three atomics above.
    std::thread thread;
};

// The module writes the answer through the pointer; value stays 0 if it writes nothing. The field
// travels in the float argument of the call.
float descriptorField(AudioEffectX* module, int index, int field)
{
    float value = 0.0f;
    module->vendorSpecific(ModuleCommands::kOpGetParameterDescription, index, &value, static_cast<float>(field));
    return value;
}

// The manager of the bundle, running at 44,100 Hz in blocks of kFrames.
class EffectManagerThreads : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        manager->SetSampleRate(44100.0);
        manager->SetBlockSize(kFrames);
        manager->Resume();
    }
    // The audio thread is a local of the test body, so it has been joined before this runs and no
    // stage is being processed during Suspend.
    void TearDown() override
    {
        manager->Suspend();
        ManagerFixture::TearDown();
    }
};
} // namespace

TEST_F(EffectManagerThreads, StagesRunWhileTheMessageThreadEditsTheChain)
{
    AudioThread audio(*manager);

    // A fixed seed repeats the sequence of draws, but how far a run gets within the time depends
    // on the machine.
    std::mt19937 random(17);
    // Both ends are included: pick(8) gives one of nine slots, and pick(5) one of six cases, two
    // of which are the parameter edit.
    const auto pick = [&random](int highest) { return std::uniform_int_distribution<int>(0, highest)(random); };
    const CTUEffectAttributes attributes(*manager);
    int edits = 0;
    const auto end = std::chrono::steady_clock::now() + kDuration;
    while (std::chrono::steady_clock::now() < end)
    {
        const int slot = pick(8);
        switch (pick(5))
        {
        case 0: // model
        {
            // The program is changed and the request made under one hold of the manager's lock, so
            // another holder never sees one without the other. The order, connection and program
            // cases do the same.
            const juce::ScopedLock lock(manager->GetManagerLock());
            const int model = pick(CTUEffectAttributes::GetHighestModel(slot));
            manager->GetWorkingGuitarProgram()->m_aModules[static_cast<std::size_t>(slot)].m_iModel = model;
            manager->SetPendingInstance(slot, model);
            manager->DoSomethingInProcess(CTUEffectManager::kChangeModel);
            break;
        }
        case 1: // order
        {
            const juce::ScopedLock lock(manager->GetManagerLock());
            auto& order = manager->GetWorkingGuitarProgram()->m_aiOrder;
            // A shuffle only permutes, so each entry stays in the order exactly once.
            std::shuffle(order.begin(), order.end(), random);
            manager->DoSomethingInProcess(CTUEffectManager::kChangeOrder);
            break;
        }
        case 2: // connection, with the memory cleared as a reconnect does
        {
            const juce::ScopedLock lock(manager->GetManagerLock());
            auto& module = manager->GetWorkingGuitarProgram()->m_aModules[static_cast<std::size_t>(slot)];
            module.m_bOn = !module.m_bOn;
            manager->RequestClearDspRam(manager->GetVstInstance(0, slot, -1));
            manager->DoSomethingInProcess(CTUEffectManager::kChangeOnOff);
            break;
        }
        case 3: // a parameter of a running instance, straight to the module
        case 4:
            // Done without the manager's lock, unlike the other edits, so the module's own
            // handling of a parameter set during processing is exercised. With no instance the
            // round changes nothing but still counts as an edit.
            if (AudioEffectX* module = manager->GetVstInstance(0, slot, -1))
            {
                const int numParams = attributes.GetNumVstParams(slot, -1);
                // With no parameters pick would be asked for the range 0 to -1, which the
                // distribution does not allow.
                if (numParams > 0)
                {
                    const int index = pick(numParams - 1);
                    const float low = descriptorField(module, index, 5);
                    const float high = descriptorField(module, index, 6);
                    // Takes one of 101 even steps, both ends included: for a row from 0 to 10 a
                    // draw of 25 gives 2.5.
                    float value = low + (high - low) * static_cast<float>(pick(100)) / 100.0f;
                    module->vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, -1.0f);
                }
            }
            break;
        default: // the whole program again, and the switches
        {
            const juce::ScopedLock lock(manager->GetManagerLock());
            for (int s = 0; s < CTUEffectManager::kNumChainSlots; ++s)
                manager->SetUpChainSlot(s);
            manager->DoSomethingInProcess(CTUEffectManager::kChangeProgram);
            // Left on in three draws of four, so that most of the run goes through the effects;
            // the two switches below are even chances.
            manager->enableEffectProcess(pick(3) != 0);
            manager->bypassTuner(pick(1) != 0);
            manager->SetLoHiBoostActive(pick(1) != 0);
            break;
        }
        }
        ++edits;
        // The pause holds the loop to at most about 20,000 edits in the ten seconds, far above the
        // 1000 asked for below.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Joined first, so the flags and counts checked below are final.
    audio.finish();

    EXPECT_FALSE(audio.sawNaN.load());
    // Without a least number of blocks and edits, a run in which one side hardly moved would pass
    // as well.
    EXPECT_GT(audio.blocks.load(), 100);
    EXPECT_GT(edits, 1000);
}

// The header's level meters and the input mixer's read their peaks on the
// message thread while the callback writes them: every reading is a whole
// word, finite and never negative.
TEST_F(EffectManagerThreads, MetersAreReadWhileTheStagesRun)
{
    constexpr int kInputMixer = 7;
    constexpr int kFinalMixer = 8;
    AudioThread audio(*manager);
    int readings = 0;
    // Zero is a valid reading, so meters that never moved would pass every check in the loop; this
    // asks for one reading above it.
    bool heard = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end)
    {
        for (const int group : { kInputMixer, kFinalMixer })
            for (int index = 0; index < 12; ++index)
            {
                const double level = manager->GetDspValue(group, index, -1);
                // A failure returns from the test here, and the destructor of audio then stops and
                // joins the thread.
                ASSERT_TRUE(std::isfinite(level) && level >= 0.0) << group << " " << index << " " << level;
                heard = heard || level > 0.0;
                ++readings;
            }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    audio.finish();

    EXPECT_TRUE(heard) << "the meters never showed the guitar";
    // A round takes 2 * 12 = 24 readings, so 42 rounds are enough.
    EXPECT_GT(readings, 1000);
    EXPECT_GT(audio.blocks.load(), 100);
}
