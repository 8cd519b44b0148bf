/*
 * Runs the same two checks over four pedals, built through a table of creators and driven through
 * their common base class. One test covers the handling of tiny samples and empty blocks, the
 * other the independence from block size. Both compare bit patterns where a plain float comparison
 * would be too lenient.
 */
#include "dsp/pedals/KSFXPdlMetalDistVst.h"
#include "dsp/pedals/KSFXPdlOctaveVst.h"
#include "dsp/pedals/KSFXPdlRingModulatorVst.h"
#include "dsp/pedals/KSFXPdlVolumeVst.h"
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/dsp/pedals/PedalTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pedaltest;

namespace
{
template <class Module>
ModuleFactory make()
{
    return [](audioMasterCallback host) { return std::make_unique<Module>(host); };
}

// Holds a function pointer instead of a module, so that nothing is constructed until a test asks
// and each call gives a fresh instance with initial state.
struct SModuleCase
{
    const char* name;
    std::unique_ptr<CKSFXVst> (*create)();
};

template <class Module>
std::unique_ptr<CKSFXVst> create()
{
    return std::make_unique<Module>(silentHost);
}

const SModuleCase kModules[] = {
    { "MetalDist", create<CKSFXPdlMetalDistVst> },
    { "Octave", create<CKSFXPdlOctaveVst> },
    { "RingModulator", create<CKSFXPdlRingModulatorVst> },
    { "Volume", create<CKSFXPdlVolumeVst> },
};
} // namespace

// Inputs below 2^−31 in magnitude are processed as 0 and left as 0 in the caller's buffer.
TEST(MetalOctaveRingVolume, TinyInputsAreZeroedInTheInputBuffer)
{
    for (const SModuleCase& m : kModules)
    {
        SCOPED_TRACE(m.name);
        auto module = m.create();
        std::vector<float> in = { 1e-10f, -3e-10f, 0.5f, 4e-10f };
        // Output goes to a separate buffer because processing in place would overwrite the input
        // and hide whether its tiny samples were zeroed.
        std::vector<float> out(in.size(), 7.0f);
        float* input = in.data();
        float* output = out.data();
        module->ProcessReplacing(&input, &output, static_cast<int>(in.size()));
        // Comparing bits also rejects −0.0, which equals 0 as a float; the negative input below it
        // must become +0.
        EXPECT_EQ(bits(in[0]), 0u);
        EXPECT_EQ(bits(in[1]), 0u);
        EXPECT_EQ(in[2], 0.5f);
        EXPECT_EQ(bits(in[3]), 0u);
        EXPECT_TRUE(std::isfinite(out[3]));
        module->ProcessReplacing(&input, &output, 0);
        module->ProcessReplacing(&input, &output, -5);
        EXPECT_EQ(in[2], 0.5f) << "no frames, nothing touched";
    }
}

// All state lives in the DSP RAM: one-sample blocks give the same bits as 1024-frame blocks.
TEST(MetalOctaveRingVolume, BlockSizeDoesNotChangeTheOutput)
{
    for (const SModuleCase& m : kModules)
    {
        SCOPED_TRACE(m.name);
        auto whole = m.create();
        auto single = m.create();
        std::vector<float> a = sine(110.0, 0.7, 6000);
        for (std::size_t i = 0; i < a.size(); i += 7)
            a[i] += 0.2f;
        std::vector<float> b = a;
        process(*whole, a);
        for (float& sample : b)
        {
            float* plane = &sample;
            single->ProcessReplacing(&plane, &plane, 1);
        }
        // Stopping at the first mismatch reports the sample where the two runs diverge, before
        // feedback spreads the difference.
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(bits(a[i]), bits(b[i])) << "sample " << i;
    }
}
