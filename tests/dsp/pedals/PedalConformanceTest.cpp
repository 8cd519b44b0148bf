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
};
} // namespace

INSTANTIATE_TEST_SUITE_P(DrivePedals, ModuleConformance, ::testing::ValuesIn(kPedalRows), ModuleConformanceName);
