#include "dsp/cabinets/KSFXCabVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "dsp/pedals/KSFXPdlMetalDistVst.h"
#include "tests/dsp/amps/AmpModelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The modules whose loops compute several samples, phases or outputs at a time keep
// state across the edges of their chunks and vector lanes. Processing the same
// signal in blocks of awkward sizes must give the bits of one long run: a history
// carried wrongly across an edge shows up here even where the output digests'
// fixed block size happens to step over it.
namespace
{
constexpr int kFrames = 4096;

// Noise at guitar level, a loud stretch that drives every clipper into its limits,
// and a silence in which the states decay.
std::vector<float> testSignal()
{
    std::vector<float> v(kFrames);
    std::uint32_t state = 0x1234567u;
    for (int i = 0; i < kFrames; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float noise = static_cast<float>(static_cast<std::int32_t>(state)) / 2147483648.0f;
        const float level = i < 1500 ? 0.2f : (i < 2600 ? 0.95f : (i < 3300 ? 0.0f : 0.05f));
        v[static_cast<std::size_t>(i)] = level * noise;
    }
    return v;
}

// The output of a fresh module over the signal, taken in blocks that cycle through sizes.
std::vector<std::uint32_t> run(AudioEffectX& module, const std::vector<int>& sizes)
{
    std::vector<float> buffer = testSignal();
    std::vector<float> second = buffer;
    for (int done = 0, n = 0; done < kFrames; ++n)
    {
        const int frames = std::min(sizes[static_cast<std::size_t>(n) % sizes.size()], kFrames - done);
        float* planes[2] = { buffer.data() + done, second.data() + done };
        module.processReplacing(planes, planes, frames);
        done += frames;
    }
    std::vector<std::uint32_t> bits(kFrames);
    std::memcpy(bits.data(), buffer.data(), sizeof(float) * kFrames);
    return bits;
}

struct SModuleRow
{
    std::string name;
    std::function<std::unique_ptr<AudioEffectX>()> create;
};

std::vector<SModuleRow> moduleRows()
{
    std::vector<SModuleRow> rows;
    for (const SAmpModelRow& amp : kAmpModelRows) // with and without feedback, both tube classes
        rows.push_back({ std::string("amp ") + amp.szTestName, [&amp] { return std::unique_ptr<AudioEffectX>(amp.create(nullptr)); } });
    for (int kind = 0; kind < kNumCabModels; ++kind)
        rows.push_back({ "cabinet " + std::to_string(kind), [kind] { return std::unique_ptr<AudioEffectX>(CreateCabVst(kind, nullptr)); } });
    rows.push_back({ "tube od", [] { return std::make_unique<CKSFXPdlDriveTubeOdVst>(nullptr); } });
    rows.push_back({ "octafuzz", [] { return std::make_unique<CKSFXPdlDriveOctaFuzzVst>(nullptr); } });
    rows.push_back({ "metal dist", [] { return std::make_unique<CKSFXPdlMetalDistVst>(nullptr); } });
    return rows;
}

TEST(BlockSplitTest, AwkwardBlockSizesGiveTheBitsOfOneLongRun)
{
    // Single frames, sizes just around the chunk and vector widths, and a long block.
    const std::vector<std::vector<int>> splits = { { 1 }, { 3, 5, 7 }, { 63, 64, 65 }, { 255, 257, 1 }, { 1000, 17 } };
    for (const SModuleRow& row : moduleRows())
    {
        const auto whole = run(*row.create(), { kFrames });
        for (const auto& sizes : splits)
        {
            const auto split = run(*row.create(), sizes);
            const auto differ = std::mismatch(split.begin(), split.end(), whole.begin());
            EXPECT_TRUE(differ.first == split.end())
                << row.name << ", blocks from " << sizes.front() << ": first differs at frame " << (differ.first - split.begin());
        }
    }
}
} // namespace
