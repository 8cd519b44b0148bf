#include "dsp/framework/ModuleCommands.h"
#include "effects/manager/TUEffectFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ModuleCommands;

VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

std::uint32_t bits(float value)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// What a module shows after a sequence of writes: every GUI value, normalised value and
// text, and the bits of one block of noise.
struct Observed
{
    std::vector<std::uint32_t> values;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> output;
    bool finite = true;
};

Observed observe(AudioEffectX& effect)
{
    Observed seen;
    const int count = NumParameters(effect, kAllParameters);
    for (int p = 0; p < count; ++p)
    {
        seen.values.push_back(bits(GetGuiValue(effect, p)));
        seen.values.push_back(bits(effect.getParameter(p)));
        seen.texts.push_back(ParameterString(effect, p));
    }
    const AEffect* record = effect.getAeffect();
    constexpr int kFrames = 256;
    std::vector<std::vector<float>> in(static_cast<std::size_t>(record->numInputs), std::vector<float>(kFrames));
    std::vector<std::vector<float>> out(static_cast<std::size_t>(record->numOutputs), std::vector<float>(kFrames));
    std::vector<float*> inPtr, outPtr;
    std::uint32_t seed = 0x12345678u;
    for (auto& plane : in)
    {
        for (float& x : plane)
        {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(static_cast<std::int32_t>(seed)) * 4.656612873077393e-10f;
        }
        inPtr.push_back(plane.data());
    }
    for (auto& plane : out)
        outPtr.push_back(plane.data());
    effect.resume();
    for (int block = 0; block < 4; ++block)
        effect.processReplacing(inPtr.data(), outPtr.data(), kFrames);
    for (const auto& plane : out)
        for (float y : plane)
        {
            seen.output.push_back(bits(y));
            seen.finite = seen.finite && std::isfinite(y);
        }
    return seen;
}

// A damaged value, and the meant value of the same row that the rule puts in its place.
struct Damage
{
    const char* name;
    float value;
    Field meant; // kFieldDefault, kFieldMinimum or kFieldMaximum
};

const Damage kDamages[] = {
    { "NaN", kNan, kFieldDefault },        { "+inf", kInf, kFieldMaximum },    { "-inf", -kInf, kFieldMinimum },
    { "1e30", 1.0e30f, kFieldMaximum },    { "-1e30", -1.0e30f, kFieldMinimum }, { "3e7", 3.0e7f, kFieldMaximum },
};

std::string rowName(const CTUEffectFactory::Row& row)
{
    return "type " + std::to_string(row.m_iType) + " kind " + std::to_string(row.m_iKind);
}

using Write = void (*)(AudioEffectX& effect, int index, const Damage& damage);

// For every factory row and damage: one instance takes the damaged value in every
// parameter, another the meant one; both must show the same, and finite output.
void expectDamageActsAsMeant(const char* path, Write writeDamaged, Write writeMeant)
{
    const CTUEffectFactory::Row* rows = CTUEffectFactory::GetRows();
    for (int r = 0; r < CTUEffectFactory::GetNumRows(); ++r)
        for (const Damage& damage : kDamages)
        {
            SCOPED_TRACE(rowName(rows[r]) + ", every " + path + " at " + damage.name);
            std::unique_ptr<AudioEffectX> damaged(rows[r].m_pCreate(silentHost));
            std::unique_ptr<AudioEffectX> meant(rows[r].m_pCreate(silentHost));
            const int count = NumParameters(*damaged, kAllParameters);
            for (int p = 0; p < count; ++p)
            {
                writeDamaged(*damaged, p, damage);
                writeMeant(*meant, p, damage);
            }
            const Observed a = observe(*damaged);
            const Observed b = observe(*meant);
            EXPECT_EQ(a.values, b.values);
            EXPECT_EQ(a.texts, b.texts);
            EXPECT_TRUE(a.output == b.output);
            EXPECT_TRUE(a.finite);
        }
}
} // namespace

// A damaged value through the command protocol acts exactly as the row's default or
// end would: the same stored values, texts and output bits; and the output is finite.
TEST(ModuleValueRule, DamagedGuiValuesActAsTheRowsDefaultOrEnd)
{
    expectDamageActsAsMeant(
        "GUI value", [](AudioEffectX& effect, int p, const Damage& damage) { SetGuiValue(effect, p, damage.value); },
        [](AudioEffectX& effect, int p, const Damage& damage) {
            SetGuiValue(effect, p, DescriptorValue(effect, p, damage.meant));
        });
}

// The same rule for normalised values through setParameter: NaN sets the row's default,
// ±inf and huge values the end of 0 to 1 on their side.
TEST(ModuleValueRule, DamagedNormalisedValuesActAsTheDefaultOrTheEnds)
{
    expectDamageActsAsMeant(
        "setParameter", [](AudioEffectX& effect, int p, const Damage& damage) { effect.setParameter(p, damage.value); },
        [](AudioEffectX& effect, int p, const Damage& damage) {
            if (damage.meant == kFieldDefault)
                SetGuiValue(effect, p, DescriptorValue(effect, p, kFieldDefault));
            else
                effect.setParameter(p, damage.meant == kFieldMaximum ? 1.0f : 0.0f);
        });
}
