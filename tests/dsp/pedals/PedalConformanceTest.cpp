#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"
#include "tests/dsp/conformance/ModuleConformance.h"

namespace
{
template <class Module>
ModuleFactory make()
{
    return [](audioMasterCallback host) { return std::make_unique<Module>(host); };
}

const ModuleConformanceRow kPedalRows[] = {
    { "TrebleBoost", make<CKSFXPdlDriveTrebleBoostVst>() },
    { "TubeOd", make<CKSFXPdlDriveTubeOdVst>() },
    { "SuperOd", make<CKSFXPdlDriveSuperOdVst>() },
    { "OrangeDist", make<CKSFXPdlDriveOrangeDistVst>() },
    { "OctaFuzz", make<CKSFXPdlDriveOctaFuzzVst>() },
    { "Boutique", make<CKSFXPdlDriveBoutiqueVst>() },
    { "FatDist", make<CKSFXPdlDriveFatDistVst>() },
    { "Fuzz", make<CKSFXPdlDriveFuzzVst>() },
    { "CompLe", make<CKSFXPdlCompLeVst>() },
    // ClearDspRam keeps the resonator's second pending tap sample, which rings out once
    // more: silence after a clear is not exact at once (the module's own test checks that).
    { "AcousticLe", make<CKSFXPdlAcousticLeVst>(), 1.0f, false },
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Pedals, ModuleConformance, ::testing::ValuesIn(kPedalRows), ModuleConformanceName);
