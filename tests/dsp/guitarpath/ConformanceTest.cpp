#include "dsp/guitarpath/KSFXHpfVst.h"
#include "dsp/guitarpath/KSFXNoiseReductionVst.h"
#include "dsp/guitarpath/KSFXPickupVst.h"
#include "dsp/guitarpath/KSFXProgramLevelVst.h"
#include "dsp/guitarpath/KSFXShelvingHighEqVst.h"
#include "tests/dsp/conformance/ModuleConformance.h"

namespace
{
// The high-pass and the shelves have no clear: their memories run on, so silence after noise is checked
// only on fresh instances (InputFilterTest). The DC blocker has no limit: full-scale input can reach twice full scale.
const ModuleConformanceRow kGuitarPathRows[] = {
    { "Hpf", [](audioMasterCallback host) { return std::make_unique<CKSFXHpfVst>(host); }, 2.0f, false },
    { "EmphasisMono", [](audioMasterCallback host) { return std::make_unique<CKSFXShelvingHighEqEmphasisMonoVst>(host); },
      1.0f, false },
    { "DeEmphasis", [](audioMasterCallback host) { return std::make_unique<CKSFXShelvingHighEqDeEmphasisVst>(host); },
      1.0f, false },
    { "Pickup", [](audioMasterCallback host) { return std::make_unique<CKSFXPickupVst>(host); } },
    { "NoiseReduction", [](audioMasterCallback host) { return std::make_unique<CKSFXNoiseReductionVst>(host); } },
    // No limit either: the largest level is a gain of 5.65.
    { "ProgramLevel", [](audioMasterCallback host) { return std::make_unique<CKSFXProgramLevelVst>(host); }, 5.66f },
};
} // namespace

INSTANTIATE_TEST_SUITE_P(GuitarPath, ModuleConformance, ::testing::ValuesIn(kGuitarPathRows), ModuleConformanceName);
