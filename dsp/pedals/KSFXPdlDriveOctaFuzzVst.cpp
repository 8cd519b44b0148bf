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

    float lowOut[PdlDrive::kChunk];
    auto front = [&](int i, int j, float& gain) {
        const float x = 0.5f * KSFX::FlushInput(in[i]);
        const float l = KSFX::StepLimitedBiquad(x, lpf, low);
        // Full-wave rectification folds the wave and doubles its fundamental: the octave.
        const float r = std::fabs(l);
        const float h = Limit(Guard(hpfB0 * (r - r1) + hpfA1 * hp1));
        r1 = r;
        hp1 = h;
        lowOut[j] = l;
        gain = drive;
        return h;
    };
    auto back = [&](int i, int j, float clipped) {
        const float eq3 = post.Run(clipped);
        const float z = Limit(Guard(eq3 + 4.0f * clean * lowOut[j]));
        const float t = Limit(Guard(shelfB0 * z + shelfB1 * z1 + shelfA1 * t1));
        z1 = z;
        t1 = t;
        out[i] = Limit(Guard((z + tone * (t - z)) * (2.0f * level)));
    };
    PdlDrive::RunThroughClipper(clipper, frames, front, back);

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
