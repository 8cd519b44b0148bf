#include "dsp/reverb/EchoVst.h"
#include "dsp/reverb/RvbGateVst.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "dsp/reverb/RvbReverbModels.h"
#include "tests/dsp/conformance/ModuleConformance.h"

namespace
{
template <typename Module>
ModuleConformanceRow row(const char* name)
{
    return { name, [](audioMasterCallback host) { return std::make_unique<Module>(host); } };
}

const ModuleConformanceRow kReverbRows[] = {
    row<CKSFXRvbReverbSlapVst>("Slap"),
    row<CKSFXRvbReverbSpring1Vst>("Spring1"),
    row<CKSFXRvbReverbSpring2Vst>("Spring2"),
    row<CKSFXRvbReverbPlate1Vst>("Plate1"),
    row<CKSFXRvbReverbPlate2Vst>("Plate2"),
    row<CKSFXRvbReverbChamber1Vst>("Chamber1"),
    row<CKSFXRvbReverbChamber2Vst>("Chamber2"),
    row<CKSFXRvbReverbRoom1Vst>("Room1"),
    row<CKSFXRvbReverbRoom2Vst>("Room2"),
    row<CKSFXRvbReverbHall1Vst>("Hall1"),
    row<CKSFXRvbReverbHall2Vst>("Hall2"),
    row<CKSFXEchoVst>("VocalEcho"),
    row<CKSFXRvbOverbRoomVst>("HdRoom"),
    row<CKSFXRvbOverbChamberVst>("HdChamber"),
    row<CKSFXRvbOverbHallVst>("HdHall"),
    row<CKSFXRvbGateVst>("Gate"),
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Reverbs, ModuleConformance, ::testing::ValuesIn(kReverbRows), ModuleConformanceName);
