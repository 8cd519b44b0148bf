#include "dsp/reverb/EchoVst.h"
#include "dsp/reverb/RvbGateVst.h"
#include "dsp/reverb/RvbOverbVst.h"
#include "dsp/reverb/RvbReverbModels.h"
#include "tests/dsp/conformance/ModuleConformance.h"

#include <algorithm>
#include <vector>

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

// An impulse through every model at its defaults: the wet tail is heard and dies
// away, half a second after half a second (a feedback sign or gain fault shows as a
// tail that grows or never starts).
TEST(ReverbTails, ImpulseTailIsHeardAndDecays)
{
    constexpr std::size_t kWindow = 22050;
    for (const ModuleConformanceRow& row : kReverbRows)
    {
        SCOPED_TRACE(row.name);
        auto module = row.factory(nullptr);
        module->setParameter(0, 0.5f); // the echo is silent at its default MIX; its first parameter is MIX
        std::vector<float> left(3 * kWindow), right(3 * kWindow), outL(left.size()), outR(left.size());
        std::vector<float> silence(44100, 0.0f), scratch(44100);
        float* settleIn[2] = { silence.data(), silence.data() };
        float* settleOut[2] = { scratch.data(), scratch.data() };
        module->processReplacing(settleIn, settleOut, 44100);
        left[0] = right[0] = 0.9f;
        for (std::size_t start = 0; start < left.size(); start += 1024)
        {
            const int frames = static_cast<int>(std::min<std::size_t>(1024, left.size() - start));
            float* in[2] = { left.data() + start, right.data() + start };
            float* out[2] = { outL.data() + start, outR.data() + start };
            module->processReplacing(in, out, frames);
        }
        double energy[3] = {};
        for (std::size_t i = 1; i < left.size(); ++i)
            energy[i / kWindow] += static_cast<double>(outL[i]) * outL[i] + static_cast<double>(outR[i]) * outR[i];
        EXPECT_GT(energy[0], 1.0e-4);
        EXPECT_LT(energy[1], energy[0]);
        EXPECT_LE(energy[2], energy[1]);
    }
}
