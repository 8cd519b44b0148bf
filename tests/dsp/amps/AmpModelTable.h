#pragma once

#include "dsp/amps/AmpModels.h"

#include <memory>

// The nineteen models by factory kind, for the amplifier tests and benchmarks.
struct SAmpModelRow
{
    int iKind;
    const char* szTestName; // letters and digits only
    std::unique_ptr<CKSFXAmpModelVst> (*create)(audioMasterCallback host);
};

constexpr int kNumAmpModels = 19;
extern const SAmpModelRow kAmpModelRows[kNumAmpModels];

// The command protocol as the effect manager drives it.
inline void setFromGui(AudioEffectX& effect, int index, float value)
{
    effect.vendorSpecific(0, index, &value, 0.0f);
}

// The current value, or −777 where the module does not answer.
inline float fromGui(AudioEffectX& effect, int index)
{
    float value = -777.0f;
    effect.vendorSpecific(1, index, &value, 0.0f);
    return value;
}

// A float field (5 minimum, 6 maximum, 7 default) of a descriptor.
inline float descriptor(AudioEffectX& effect, int index, int field)
{
    float value = 0.0f;
    effect.vendorSpecific(2, index, &value, static_cast<float>(field));
    return value;
}
