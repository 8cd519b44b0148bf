#pragma once

#include "dsp/framework/ModuleCommands.h"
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

