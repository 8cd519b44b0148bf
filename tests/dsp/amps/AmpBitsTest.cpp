// The amplifier's processing against the chain as it was (ReferenceAmp): every output
// bit, every flushed input and every word of the amplifier block after every block,
// on every model at both rates, over blocks of 1 to 1024 frames with parameters
// changing between them, silences, tiny values and loud overs.
#include "tests/dsp/amps/AmpModelTable.h"
#include "tests/dsp/amps/ReferenceAmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Amp = CKSFXAmpVst;

// A plucked string with rests, then the hard cases: silence, values around the input
// flush's threshold and below the normal range, overs far past full scale, and an
// infinity at the end (whatever it leaves in the feedback loop must match too).
std::vector<float> testSignal(float rate)
{
    std::vector<float> out;
    std::uint32_t seed = 0x2545F491u;
    const auto random = [&seed]() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(static_cast<double>(seed) / 2147483647.5 - 1.0);
    };
    const auto pluck = [&](int frames, float level, double hz) {
        for (int i = 0; i < frames; ++i)
        {
            const double t = i / static_cast<double>(rate);
            out.push_back(static_cast<float>(level * std::exp(-3.0 * t)
                                              * (std::sin(6.283185307179586 * hz * t)
                                                 + 0.4 * std::sin(6.283185307179586 * 2.01 * hz * t)))
                          + 0.01f * level * random());
        }
    };
    pluck(9000, 0.5f, 110.0);
    out.insert(out.end(), 3000, 0.0f);
    pluck(6000, 0.05f, 196.0);
    for (int i = 0; i < 2000; ++i)
    {
        const float tiny[] = { 1.0e-40f, -1.0e-40f, 0x1p-31f, -0x1p-31f, 0x1p-30f, 1.0e-30f, 1.0e-7f, -0.0f };
        out.push_back(tiny[i % 8] * (i % 3 == 0 ? 1.0f : -1.0f));
    }
    pluck(6000, 0.9f, 82.4);
    for (int i = 0; i < 3000; ++i)
        out.push_back((i / 40) % 2 == 0 ? 40.0f + random() : -2.5f + random());
    pluck(6000, 0.3f, 330.0);
    out.push_back(std::numeric_limits<float>::infinity());
    pluck(1500, 0.3f, 330.0);
    return out;
}

struct SChange
{
    int index;
    float value;
};

// What changes before the block of that number, cycling; values in the rows' units.
const std::vector<SChange> kChanges[] = {
    { { Amp::kGain, 90.0f }, { Amp::kZrGain, 85.0f } },
    {},
    { { Amp::kPowerNfb, 0.0f } },
    { { Amp::kTreble, 20.0f }, { Amp::kBass, 80.0f }, { Amp::kMiddle, 10.0f } },
    { { Amp::kPowerNfb, 1.0f }, { Amp::kPowerCls, 0.0f } },
    { { Amp::kTonePosition, 1.0f }, { Amp::kOutput, 100.0f } },
    {},
    { { Amp::kPowerRes, 1.0f }, { Amp::kPowerCls, 1.0f }, { Amp::kPresence, 95.0f } },
    { { Amp::kGainShift, 7.0f }, { Amp::kZrInputLevel, 100.0f }, { Amp::kPreHpf, 400.0f } },
    { { Amp::kTonePosition, 0.0f }, { Amp::kGain, 5.0f }, { Amp::kZrGain, 20.0f } },
    { { Amp::kPowerRes, 0.0f }, { Amp::kGainShift, 0.0f }, { Amp::kZrShelvingHEQGain, 120.0f } },
    {},
};

const int kBlocks[] = { 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65,
                        100, 127, 128, 129, 255, 256, 257, 511, 512, 513, 1000, 1023, 1024 };

struct SCase
{
    SAmpModelRow row;
    float rate;
};

std::string caseName(const ::testing::TestParamInfo<SCase>& info)
{
    return std::string(info.param.row.szTestName) + "At" + std::to_string(static_cast<int>(info.param.rate));
}

class AmpBits : public ::testing::TestWithParam<SCase>
{
};

std::vector<SCase> allCases()
{
    std::vector<SCase> cases;
    for (const SAmpModelRow& row : kAmpModelRows)
        for (float rate : { 44100.0f, 48000.0f })
            cases.push_back({ row, rate });
    return cases;
}
} // namespace

TEST_P(AmpBits, EveryOutputBitAndStateWordIsTheReferenceChains)
{
    const SCase& c = GetParam();
    auto amp = c.row.create(nullptr);
    auto reference = c.row.create(nullptr);
    amp->setSampleRate(c.rate);
    reference->setSampleRate(c.rate);
    const std::vector<float> signal = testSignal(c.rate);
    // Odd models run in place, even ones from an input buffer into another (whose flushed
    // input is compared too).
    const bool inPlace = c.row.iKind % 2 == 1;
    std::vector<float> in = signal, out(signal.size()), referenceIn = signal, referenceOut(signal.size());

    int block = 0;
    for (std::size_t start = 0; start < signal.size(); ++block)
    {
        for (const SChange& change : kChanges[static_cast<std::size_t>(block) % std::size(kChanges)])
        {
            amp->SetParameterFromGui(change.index, change.value);
            reference->SetParameterFromGui(change.index, change.value);
        }
        const int frames = static_cast<int>(
            std::min<std::size_t>(static_cast<std::size_t>(kBlocks[static_cast<std::size_t>(block) % std::size(kBlocks)]),
                                  signal.size() - start));
        float* inPlanes[1] = { in.data() + start };
        float* outPlanes[1] = { (inPlace ? in.data() : out.data()) + start };
        amp->processReplacing(inPlanes, outPlanes, frames);
        float* referenceData = referenceIn.data() + start;
        ReferenceAmpProcess(*reference, referenceData, (inPlace ? referenceIn.data() : referenceOut.data()) + start,
                            frames);

        const std::size_t bytes = static_cast<std::size_t>(frames) * sizeof(float);
        ASSERT_EQ(std::memcmp(in.data() + start, referenceData, bytes), 0) << "block " << block << " at " << start;
        ASSERT_EQ(std::memcmp(out.data() + start, referenceOut.data() + start, bytes), 0)
            << "block " << block << " at " << start;
        ASSERT_EQ(std::memcmp(amp->ModuleRam(), reference->ModuleRam(), sizeof(SAmpRam)), 0)
            << "amplifier block after block " << block << " at " << start;
        start += static_cast<std::size_t>(frames);
    }
}

INSTANTIATE_TEST_SUITE_P(Amps, AmpBits, ::testing::ValuesIn(allCases()), caseName);
