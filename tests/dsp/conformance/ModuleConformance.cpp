/*
 * Drives any effect module through one long stress run and checks that its output stays finite,
 * bounded and, where promised, silent, without memory being allocated while it processes. A row
 * supplies the factory, channel counts and limits; the harness builds the instance, owns the
 * buffers and reports the first bad sample. The test sends extreme, damaged and out-of-range
 * parameters to the same instance, so later stages also show whether it recovers from earlier
 * ones. It ends with defaults, a clear and a full initialisation.
 */
#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

// Lets a program link this suite without giving it any rows, which the test library would
// otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ModuleConformance);

void PrintTo(const ModuleConformanceRow& row, std::ostream* os)
{
    *os << row.name;
}

std::string ModuleConformanceName(const ::testing::TestParamInfo<ModuleConformanceRow>& info)
{
    // The name becomes part of the test's name, so it must be unique among the rows and use only
    // letters, digits and underscores.
    return info.param.name;
}

namespace
{
// The host of this system answers every callback with 0.
VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

enum class Signal
{
    Silence,
    Noise
};

// Runs blocks through one instance and checks what comes out.
class Harness
{
public:
    // Keeps a reference to the row, which must outlive the harness. A negative channel count in
    // the row means that the module's own record decides. Buffers get their full size here, so
    // later blocks only refill them.
    explicit Harness(const ModuleConformanceRow& row)
        : m_row(row), m_effect(row.factory(silentHost))
    {
        const AEffect* record = m_effect->getAeffect();
        m_numInputs = row.numInputs >= 0 ? row.numInputs : record->numInputs;
        m_numOutputs = row.numOutputs >= 0 ? row.numOutputs : record->numOutputs;
        m_inputs.assign(static_cast<std::size_t>(m_numInputs), std::vector<float>(kMaxFrames));
        m_outputs.assign(static_cast<std::size_t>(m_numOutputs), std::vector<float>(kMaxFrames));
    }

    AudioEffectX& effect() { return *m_effect; }

    int parameterCount() { return ModuleCommands::NumParameters(*m_effect, ModuleCommands::kAllParameters); }

    // The test uses field 5 as the minimum, 6 as the maximum and 7 as the default.
    float descriptorField(int index, int field) { return ModuleCommands::DescriptorValue(*m_effect, index, field); }

    void setFromGui(int index, float value) { ModuleCommands::SetGuiValue(*m_effect, index, value); }

    // One block; returns a failure naming the stage, channel and sample of the first bad output.
    ::testing::AssertionResult run(const std::string& stage, Signal signal, int frames, bool inPlace)
    {
        // The frame count must not exceed kMaxFrames, the size of the planes.
        std::vector<float*> in(static_cast<std::size_t>(m_numInputs));
        std::vector<float*> out(static_cast<std::size_t>(m_numOutputs));
        for (int ch = 0; ch < m_numInputs; ++ch)
        {
            auto& plane = m_inputs[static_cast<std::size_t>(ch)];
            for (int i = 0; i < frames; ++i)
                plane[static_cast<std::size_t>(i)] = signal == Signal::Noise ? nextNoise() : 0.0f;
            in[static_cast<std::size_t>(ch)] = plane.data();
        }
        for (int ch = 0; ch < m_numOutputs; ++ch)
        {
            auto& plane = m_outputs[static_cast<std::size_t>(ch)];
            std::fill(plane.begin(), plane.end(), 12345.0f); // a module must write every output sample
            // In place, an output shares the buffer of the input with the same number, and outputs
            // beyond the inputs keep their own plane. A shared buffer holds input rather than the
            // 12345 marker, so unwritten samples are caught by the marker only in the separate
            // case.
            out[static_cast<std::size_t>(ch)] = inPlace && ch < m_numInputs ? in[static_cast<std::size_t>(ch)] : plane.data();
        }
        int allocations = 0;
        {
            // The counter lives just around the audio call, because building the pointer lists and
            // failure messages allocates too.
            const tumbra::test::AllocationCounter counter;
            m_effect->processReplacing(in.data(), out.data(), frames);
            allocations = counter.count();
        }
        if (allocations != 0)
            return ::testing::AssertionFailure()
                   << m_row.name << ", " << stage << ": processReplacing allocated " << allocations << " times";

        const bool silent = signal == Signal::Silence && m_row.silenceGivesSilence;
        for (int ch = 0; ch < m_numOutputs; ++ch)
            for (int i = 0; i < frames; ++i)
            {
                // Reads through the pointer list and not m_outputs, since in-place results land in
                // the input planes.
                const float y = out[static_cast<std::size_t>(ch)][i];
                // The finite check is needed on its own: a NaN compares false with the bound and
                // would slip past it. Silence means exactly 0, with no tolerance.
                const bool bad = !std::isfinite(y) || std::fabs(y) > m_row.outputBound || (silent && y != 0.0f);
                if (bad)
                    return ::testing::AssertionFailure()
                           << m_row.name << ", " << stage << ": output " << ch << " sample " << i << " of " << frames
                           << " is " << y << (silent ? " (silence expected)" : "");
            }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult runBlocks(const std::string& stage, Signal signal)
    {
        // Covers a full block, a single sample and an odd length, with state carried from one to
        // the next. Only the last block, 512 frames, runs in place.
        static const int kFrames[] = { 1024, 64, 1, 333, 512 };
        for (std::size_t k = 0; k < std::size(kFrames); ++k)
        {
            const bool inPlace = k == std::size(kFrames) - 1;
            auto result = run(stage, signal, kFrames[k], inPlace);
            if (!result)
                return result;
        }
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr int kMaxFrames = 1024;

    // Full-scale uniform noise in [−1, 1], the same sequence every run.
    float nextNoise()
    {
        // The shifts must start from a non-zero seed, as 0 would stay 0 for good. The largest
        // word, 4294967295, divided by 2147483647.5 is 2, which gives exactly 1 after the
        // subtraction.
        m_seed ^= m_seed << 13;
        m_seed ^= m_seed >> 17;
        m_seed ^= m_seed << 5;
        return static_cast<float>(static_cast<double>(m_seed) / 2147483647.5 - 1.0);
    }

    const ModuleConformanceRow& m_row;
    std::unique_ptr<AudioEffectX> m_effect;
    int m_numInputs = 0;
    int m_numOutputs = 0;
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::vector<float>> m_outputs;
    // Runs on through all stages of a harness, so blocks get different noise, yet a new harness
    // repeats the whole sequence.
    std::uint32_t m_seed = 0x2545F491u;
};
} // namespace

// Stages follow one another on a single instance, and the first failure ends the test, because
// what comes after would start from a state already known to be bad.
TEST_P(ModuleConformance, ExtremeParametersKeepOutputFiniteAndBounded)
{
    Harness harness(GetParam());
    AudioEffectX& effect = harness.effect();
    effect.setSampleRate(44100.0f);
    effect.setBlockSize(1024);
    effect.resume();

    // Silence comes before noise, while the instance has no past signal that could still ring.
    ASSERT_TRUE(harness.runBlocks("fresh instance, silence", Signal::Silence));
    ASSERT_TRUE(harness.runBlocks("fresh instance, noise", Signal::Noise));

    const int count = harness.parameterCount();
    struct Extreme
    {
        const char* name;
        int field;
        float offset;
    };
    static const Extreme kExtremes[] = {
        { "descriptor minimum", 5, 0.0f },
        { "descriptor maximum", 6, 0.0f },
        { "minimum - 1000", 5, -1000.0f },
        { "maximum + 1000", 6, 1000.0f },
    };
    for (const Extreme& extreme : kExtremes)
    {
        // All parameters move together before any audio runs. A row that ends at 10, for instance,
        // is set to 1010 in the last pass.
        for (int p = 0; p < count; ++p)
            harness.setFromGui(p, harness.descriptorField(p, extreme.field) + extreme.offset);
        ASSERT_TRUE(harness.runBlocks(std::string("every parameter at ") + extreme.name, Signal::Noise));
    }

    // Values no row holds, as a damaged program file could carry them.
    static const float kDamaged[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f,
                                      std::numeric_limits<float>::denorm_min(), -1.0e-40f };
    for (float x : kDamaged)
    {
        for (int p = 0; p < count; ++p)
            harness.setFromGui(p, x);
        std::ostringstream stage;
        stage << "every parameter at " << x;
        ASSERT_TRUE(harness.runBlocks(stage.str(), Signal::Noise));
    }

    // Goes through setParameter, where a row spans 0 to 1. The values -0.001 and 1.001 fall just
    // outside, where a rounded index could step past the end of a table.
    static const float kNormalised[] = { -1.0e6f, -1.0f, -0.001f, 0.0f, 0.5f, 1.0f, 1.001f, 2.0f, 1.0e6f,
                                         std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(), 1.0e-40f };
    for (float x : kNormalised)
    {
        for (int p = 0; p < count; ++p)
            effect.setParameter(p, x);
        std::ostringstream stage;
        stage << "every setParameter at " << x;
        ASSERT_TRUE(harness.run(stage.str(), Signal::Noise, 256, false));
    }

    // Defaults must be set before the clear, as a clear need not touch parameters and the last
    // loop left extreme ones behind.
    for (int p = 0; p < count; ++p)
        harness.setFromGui(p, harness.descriptorField(p, 7));
    ModuleCommands::Clear(effect);
    ASSERT_TRUE(harness.runBlocks("defaults and ClearDspRam, silence", Signal::Silence));
    ASSERT_TRUE(harness.runBlocks("defaults and ClearDspRam, noise", Signal::Noise));

    // Needs no defaults set beforehand, and only noise follows, so this checks that the module
    // still runs within bounds after a full initialisation.
    ModuleCommands::Initialize(effect);
    ASSERT_TRUE(harness.runBlocks("InitializeDspRam, noise", Signal::Noise));
    effect.suspend();
}
