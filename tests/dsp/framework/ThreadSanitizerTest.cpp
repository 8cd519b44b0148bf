// Built with -fsanitize=thread: the message thread's writes (parameters, taps,
// clears, queries) race the audio thread's processing exactly as in the running
// program; ThreadSanitizer must find nothing to report.

#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/framework/TestGainModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// One thread processes blocks in place while this one changes, queries, clears and initialises the
// same module. The signal buffers and the noise seed belong to the audio thread alone.
TEST(EffectBaseThreads, ParameterWritesWhileProcessing)
{
    CKSFXTestGainVst module(nullptr);
    // The flags and the counter are atomic so that the test adds no race of its own.
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        unsigned seed = 1;
        while (!stop.load())
        {
            for (std::size_t i = 0; i < left.size(); ++i)
            {
                // Unsigned overflow wraps by definition. The upper 24 bits fit a float exactly and
                // are scaled to −1 up to just below 1.
                seed = seed * 1664525u + 1013904223u;
                left[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
                right[i] = -left[i];
            }
            float* planes[2] = { left.data(), right.data() };
            module.processReplacing(planes, planes, 256);
            for (float y : left)
                if (!std::isfinite(y))
                    finite = false;
            ++blocks;
        }
    });

    // Enough rounds, and enough blocks processed while they ran.
    for (int round = 0; round < 2000 || blocks.load() < 500; ++round)
    {
        // Sweeps the whole GAIN row: round 0 gives −120, round 240 gives 120, round 241 starts
        // again.
        float value = static_cast<float>(round % 241 - 120);
        module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CKSFXTestGainVst::kGain, &value, -1.0f);
        value = static_cast<float>(1 + round % 2000);
        module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, CKSFXTestGainVst::kHpfFc, &value, -1.0f);
        module.setParameter(CKSFXTestGainVst::kFactor, static_cast<float>(round % 12) / 12.0f);
        std::int32_t tap = 0;
        // Cycles through the notify codes 0, 1 and 2.
        module.vendorSpecific(ModuleCommands::kOpNotifyDsp, round % 3, &tap, 0.0f);
        float out = 0.0f;
        module.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CKSFXTestGainVst::kTime, &out, 0.0f);
        module.vendorSpecific(ModuleCommands::kOpGetDspValue, 0, &out, 0.0f);
        char text[32] = {};
        module.vendorSpecific(ModuleCommands::kOpGetParameterString, CKSFXTestGainVst::kGain, text, 0.0f);
        if (round % 50 == 0)
            ModuleCommands::Clear(module);
        if (round % 500 == 0)
        {
            ModuleCommands::Initialize(module);
            // Rounds 0 and 1000 choose 48000 Hz, rounds 500 and 1500 choose 44100 Hz, so the
            // coefficients really change under the running audio.
            module.setSampleRate(round % 1000 == 0 ? 48000.0f : 44100.0f);
        }
        std::this_thread::yield();
    }
    // The audio thread must have ended before the result is read and before the module it uses is
    // destroyed.
    stop = true;
    audio.join();
    EXPECT_TRUE(finite.load());
}
