#include "dsp/pedals/DriveStages.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

void CKSFXPdlDriveOctaFuzzVst::SetParameterFromGui(int index, float value)
{
    if (index >= kPreEqFc && index <= kPreEqQ)
        StoreGuiValue(index, value);
    else
        CKSFXPdlDriveModelVst::SetParameterFromGui(index, value);
}

void CKSFXPdlDriveOctaFuzzVst::Process(float**, float**, int) {}

// In the drive record: the pre EQ words are the fixed low-pass, h1/h2 its input
// history (halved input), q1/q2 its output history; x1 holds the previous rectified
// value and the auxiliary history word the high-pass output.
void CKSFXPdlDriveOctaFuzzVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SDriveRam& ram = *m_pDriveRam;
    float* in = inputs[0];
    float* out = outputs[0];

    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const SEQCoefficients lpf = KSFX::LoadSection(ram.mPreEq);
    const float clean = LoadWord(ram.fCleanMix);
    const float shelfB0 = LoadWord(ram.fShelfB0);
    const float shelfB1 = LoadWord(ram.fShelfB1);
    const float shelfA1 = LoadWord(ram.fShelfA1);
    // The controls act at once: the targets, not smoothed copies.
    const float tone = LoadWord(ram.fToneMixTarget);
    const float level = LoadWord(ram.fLevelTarget);
    const float drive = LoadWord(ram.fDriveTarget);

    float r1 = LoadWord(ram.fHpfX1);
    float hp1 = LoadWord(ram.fAuxHistory);
    KSFX::SBiquadState low { LoadWord(ram.fHpfH1), LoadWord(ram.fHpfH2), LoadWord(ram.fPreEqQ1), LoadWord(ram.fPreEqQ2) };
    float z1 = LoadWord(ram.fShelfZ1);
    float t1 = LoadWord(ram.fShelfT1);
    PdlDrive::COversampledClipper clipper(ram);
    PdlDrive::CPostEqChain post(ram);

    // Front: the low-pass, then the rectifier and its high-pass. Back: the three post
    // EQs, then the clean mix and the shelf.
    float lowOut[PdlDrive::kChunk];
    auto front = [&](auto stage, int i, int j, float* u, float* gain) {
        if constexpr (decltype(stage)::value == 0)
            lowOut[j] = KSFX::StepLimitedBiquad(0.5f * KSFX::FlushInput(in[i]), lpf, low);
        else
        {
            // Full-wave rectification folds the wave and doubles its fundamental: the octave.
            const float r = std::fabs(lowOut[j]);
            const float h = Limit(Guard(hpfB0 * (r - r1) + hpfA1 * hp1));
            r1 = r;
            hp1 = h;
            u[j] = h;
            gain[j] = drive;
        }
    };
    float eqOut[3][PdlDrive::kChunk];
    auto back = [&](auto stage, int i, int j, const float* clipped) {
        constexpr int kStage = decltype(stage)::value;
        if constexpr (kStage == 0)
            eqOut[0][j] = post.RunEq(0, clipped[j]);
        else if constexpr (kStage < 3)
            eqOut[kStage][j] = post.RunEq(kStage, eqOut[kStage - 1][j]);
        else
        {
            const float z = Limit(Guard(eqOut[2][j] + 4.0f * clean * lowOut[j]));
            const float t = Limit(Guard(shelfB0 * z + shelfB1 * z1 + shelfA1 * t1));
            z1 = z;
            t1 = t;
            out[i] = Limit(Guard((z + tone * (t - z)) * (2.0f * level)));
        }
    };
    PdlDrive::RunThroughClipper<2, 4>(clipper, frames, front, back);

    StoreWord(ram.fHpfX1, r1);
    StoreWord(ram.fAuxHistory, hp1);
    StoreWord(ram.fHpfH1, low.x1);
    StoreWord(ram.fHpfH2, low.x2);
    StoreWord(ram.fPreEqQ1, low.y1);
    StoreWord(ram.fPreEqQ2, low.y2);
    StoreWord(ram.fShelfZ1, z1);
    StoreWord(ram.fShelfT1, t1);
    clipper.Store(ram);
    post.Store(ram);
}
