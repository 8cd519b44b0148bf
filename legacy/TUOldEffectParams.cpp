// Programs older than 1.3.0 kept many module parameters, and the expression
// pedal's range, as decimals on knob scales of 0-10 or 1-11. These tables
// turn them into the integers the modules take now, mostly 0-100.

#include "legacy/TUDataCompatibleChecker.h"
#include "legacy/TUUpgradeSupport.h"

#include "effects/TUGuitarProgram.h"

#include <cstdint>
#include <limits>

namespace
{
// How one old value becomes the new one (v: the old text read as a decimal,
// 0 when absent; results are stored as integers).
enum Rule : unsigned char
{
    Keep = 0, // unchanged
    x10,      // trunc(v * 10 + 0.5): 0-10 becomes 0-100
    s10,      // trunc((v - 1) * 10 + 0.5): 1-11 becomes 0-100
    dec,      // the old integer minus 1: a selector counted from 1 now counts from 0
    del,      // the attribute goes
    p24,      // trunc(v + 24 + 0.5): semitones -24..24 become 0..48
    p50,      // the old integer plus 50
    half      // the old integer halved, cut toward zero
};

constexpr int kMaxParams = 7;     // Param1 … Param7
constexpr int kMaxRangeParams = 8; // expression-pedal target parameters 0 … 7

// One model's rules: its parameters P1 … P7, and the pedal range by the
// targeted parameter's index. Rules not written are Keep.
struct ModelRules
{
    Rule params[kMaxParams];
    Rule range[kMaxRangeParams];
};

// Pedal slots, models 0 … 17.
const ModelRules kPedalRules[] = {
    { { s10, x10, del }, { s10, x10 } },                            // 0 Comp
    { { x10, s10, s10, dec }, { x10, s10, s10 } },                  // 1 Acoustic
    { { x10 }, { x10 } },                                           // 2 Volume
    { { s10, s10, s10 }, { Keep, Keep, s10 } },                     // 3 Wah
    { {}, {} },                                                     // 4 Auto Wah
    { { Keep, x10, x10 }, { Keep, x10 } },                          // 5 U-Vibe
    { { Keep, x10, x10, s10 }, { Keep, x10, x10, s10 } },           // 6 Blk/Org Phase
    { { x10, x10, x10 }, { x10, x10, x10 } },                       // 7 Octave
    { { x10, x10, s10, x10 }, { x10, x10, s10, x10 } },             // 8 Ring Modulator
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 9 Treble Boost
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 10 Tube OD
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 11 Super OD
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 12 Boutique
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 13 Fat Dist
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 14 Orange Dist
    { { s10, x10, x10, x10, x10 }, { s10, x10, x10, x10, x10 } },   // 15 Metal Dist
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 16 Fuzz
    { { s10, x10, s10 }, { s10, x10, s10 } },                       // 17 OctaFuzz
};

// Modulation slot, models 0 … 11.
const ModelRules kModRules[] = {
    { { Keep, x10, s10, dec }, { Keep, x10, s10 } },                          // 0 Classic Chorus
    { { Keep, x10, x10, x10 }, { Keep, x10, Keep, x10 } },                    // 1 Multi Tap Chorus
    { {}, {} },                                                               // 2 Stereo Chorus
    { { Keep, x10, x10, s10, x10, x10 }, { Keep, x10, x10, s10, x10 } },      // 3 Classic Flanger
    { { Keep, x10, x10, Keep, Keep, x10 }, { Keep, x10, x10, Keep, Keep, x10 } }, // 4 Bi Chorus
    { { Keep, x10, x10 }, { Keep, x10, x10 } },                               // 5 Duo Phase
    { { Keep, x10, x10, s10 }, { Keep, x10, s10 } },                          // 6 Textrem
    { { Keep, x10, Keep, s10 }, { Keep, x10, Keep, s10 } },                   // 7 Rotary
    { { p24, p50, half, x10, x10 }, { Keep, Keep, Keep, x10, x10 } },         // 8 Pitch Shifter
    { { Keep, x10, x10, s10, dec, x10 }, { Keep, x10, x10, s10, Keep, x10 } }, // 9 Mod Delay
    { { s10, x10, x10, s10, Keep, x10 }, { s10, x10, x10, s10, Keep, x10 } }, // 10 Filtron
    { { s10, x10, Keep, s10, Keep, x10 }, { s10, x10, Keep, s10, Keep, x10 } }, // 11 Talk Mod
};

// Delay slot: every model first takes kDelayCommon; models 0 … 10 then their
// row. P1, the delay time, always keeps its value.
const ModelRules kDelayCommon = { { Keep, x10, s10 }, {} };
const ModelRules kDelayRules[] = {
    { { Keep, Keep, Keep, x10, x10 }, { Keep, x10, s10, x10, x10, x10 } },            // 0 Echo Plus
    { { Keep, Keep, Keep, dec, x10 }, { Keep, x10, s10, Keep, x10, x10 } },           // 1 Multi Head
    { { Keep, Keep, Keep, x10 }, { Keep, x10, s10, x10, x10 } },                      // 2 Analog Delay
    { { Keep, Keep, Keep, Keep, x10 }, { Keep, x10, s10, Keep, x10, x10 } },          // 3 Mod Delay
    { { Keep, Keep, Keep, x10, x10 }, { Keep, x10, s10, x10, x10, x10 } },            // 4 Sweep Delay
    { { Keep, Keep, Keep, x10, x10 }, { Keep, x10, s10, x10, x10, x10 } },            // 5 Stereo Delay
    { { Keep, Keep, Keep, x10, x10 }, { Keep, x10, s10, x10, x10, x10 } },            // 6 Cross Delay
    { { Keep, Keep, Keep, x10, x10, x10, del }, { Keep, x10, s10, x10, Keep, x10, Keep, x10 } }, // 7 2 Tap Delay
    { { Keep, Keep, Keep, x10, dec, x10 }, { Keep, x10, s10, x10, Keep, x10, x10 } }, // 8 Rhythm Delay
    { { Keep, Keep, Keep, x10 }, { Keep, x10, s10, x10, Keep, x10 } },                // 9 Hold Delay
    { { Keep, Keep, Keep, x10 }, { Keep, x10, s10, Keep, x10 } },                     // 10 Reverse Delay
};

// Every reverb model; P4 keeps its value.
const ModelRules kReverbRules = { { s10, x10, x10, Keep, x10 }, { s10, x10, x10, Keep, x10, x10 } };

// Every amplifier model: all seven knobs, and the range of the first two.
const ModelRules kAmpRules = { { x10, x10, x10, x10, x10, x10, x10 }, { x10, x10 } };

template <typename T, std::size_t N>
const ModelRules* rowOf(const T (&rows)[N], int model)
{
    return model >= 0 && model < static_cast<int>(N) ? &rows[model] : nullptr;
}

using Tumbra::upgrade::toStoredInt;

int clampToInt(std::int64_t value)
{
    return static_cast<int>(juce::jlimit<std::int64_t>(std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max(), value));
}

void applyRule(juce::XmlElement& element, const juce::String& attribute, Rule rule)
{
    const double v = Tumbra::upgrade::realAttribute(element, attribute);
    const std::int64_t i = Tumbra::upgrade::intAttribute(element, attribute);
    switch (rule)
    {
    case Keep: return;
    case x10: element.setAttribute(attribute, toStoredInt(v * 10.0 + 0.5)); return;
    case s10: element.setAttribute(attribute, toStoredInt((v - 1.0) * 10.0 + 0.5)); return;
    case dec: element.setAttribute(attribute, clampToInt(i - 1)); return;
    case del: element.removeAttribute(attribute); return;
    case p24: element.setAttribute(attribute, toStoredInt(v + 24.0 + 0.5)); return;
    case p50: element.setAttribute(attribute, clampToInt(i + 50)); return;
    case half: element.setAttribute(attribute, clampToInt(i / 2)); return;
    }
}

void applyParams(juce::XmlElement& module, const ModelRules& rules)
{
    for (int p = 0; p < kMaxParams; ++p)
        applyRule(module, "Param" + juce::String(p + 1), rules.params[p]);
}

// The pedal's range follows the one parameter it drives, and only when it
// drives this module's slot.
void applyRange(juce::XmlElement* expPedal, int slot, const ModelRules& rules)
{
    if (expPedal == nullptr || Tumbra::upgrade::intAttribute(*expPedal, "TargetModule") != slot)
        return;
    const int param = Tumbra::upgrade::intAttribute(*expPedal, "TargetParam");
    if (param < 0 || param >= kMaxRangeParams || rules.range[param] == Keep)
        return;
    applyRule(*expPedal, "Min", rules.range[param]);
    applyRule(*expPedal, "Max", rules.range[param]);
}

void convertModule(juce::XmlElement& module, juce::XmlElement* expPedal, int slot, const ModelRules* rules)
{
    if (rules == nullptr)
        return;
    applyParams(module, *rules);
    applyRange(expPedal, slot, *rules);
}

// Every conversion first stamps the version of the model's instance.
int stampVersion(juce::XmlElement& module, int versionSlot)
{
    const int model = Tumbra::upgrade::intAttribute(module, "Model");
    module.setAttribute("FxVersion", Tumbra::upgrade::instanceVersion(versionSlot, model));
    return model;
}
} // namespace

void CTUDataCompatibleChecker::convertPedal(juce::XmlElement* module, juce::XmlElement* expPedal)
{
    if (module == nullptr)
        return;
    // Both pedal slots hold the same models; the instances of slot 1 answer
    // for both.
    const int model = stampVersion(*module, kTUSlotPedal1);
    const int slot = module->hasTagName("Pedal2") ? kTUSlotPedal2 : kTUSlotPedal1;
    convertModule(*module, expPedal, slot, rowOf(kPedalRules, model));
}

void CTUDataCompatibleChecker::convertMod(juce::XmlElement* module, juce::XmlElement* expPedal)
{
    if (module == nullptr)
        return;
    const int model = stampVersion(*module, kTUSlotModulation);
    convertModule(*module, expPedal, kTUSlotModulation, rowOf(kModRules, model));
}

void CTUDataCompatibleChecker::convertDelay(juce::XmlElement* module, juce::XmlElement* expPedal)
{
    if (module == nullptr)
        return;
    const int model = stampVersion(*module, kTUSlotDelay);
    applyParams(*module, kDelayCommon);
    const auto* rules = rowOf(kDelayRules, model);
    if (rules == nullptr)
        return;
    module->setAttribute("ModelName", Tumbra::upgrade::modelFullName(kTUSlotDelay, model));
    convertModule(*module, expPedal, kTUSlotDelay, rules);
}

void CTUDataCompatibleChecker::convertReverb(juce::XmlElement* module, juce::XmlElement* expPedal)
{
    if (module == nullptr)
        return;
    stampVersion(*module, kTUSlotReverb);
    convertModule(*module, expPedal, kTUSlotReverb, &kReverbRules);
}

void CTUDataCompatibleChecker::convertAmp(juce::XmlElement* module, juce::XmlElement* expPedal)
{
    if (module == nullptr)
        return;
    stampVersion(*module, kTUSlotAmp);
    convertModule(*module, expPedal, kTUSlotAmp, &kAmpRules);
}
