#include "dsp/pedals/KSFXPdlDriveModels.h"

namespace
{
using SDriveRam = CKSFXPdlDriveVst::SDriveRam;
constexpr int kNumParams = CKSFXPdlDriveVst::kNumParams;

// The family's oversampling filters, taps 0 to 7 (taps 8 to 15 mirror them). The
// decimator taps are the interpolator taps divided by four, rounded separately.
constexpr float kInterpTaps[8] = {
    0.0123314876f, 0.0386968888f, 0.0872700289f, 0.15879418f, 0.246955067f, 0.337946326f, 0.413545787f, 0.456564367f,
};
constexpr float kDecimTaps[8] = {
    0.0030828719f, 0.00967419241f, 0.0218174476f, 0.0396984853f, 0.0617387369f, 0.084486492f, 0.103386417f, 0.114141002f,
};

// A drive record image: zero except the doubling count, the output trim, the clean
// blend and the family's taps.
constexpr SDriveRam DriveImage(int gainExponent, float outputGain, float cleanMix)
{
    SDriveRam image {};
    image.iGainExponent = gainExponent;
    for (int k = 0; k < 8; ++k)
    {
        image.afInterpTaps[k] = kInterpTaps[k];
        image.afInterpTaps[15 - k] = kInterpTaps[k];
        image.afDecimTaps[k] = kDecimTaps[k];
        image.afDecimTaps[15 - k] = kDecimTaps[k];
    }
    image.fOutputGain = outputGain;
    image.fCleanMix = cleanMix;
    return image;
}

// The rows every drive model shares; the models differ only in their defaults.
// Kind 0 a plain number, 8 Hz, 13 dB; step 1; the knobs may take the expression pedal.
constexpr SParamDesc kDriveRows[kNumParams] = {
    { kParamKindNumber, "DRIVE", "", 91, 1.0f, 0.0f, 90.0f, 0.0f, 1, 0, 0 },
    { kParamKindNumber, "LEVEL", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 },
    { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 0.0f, 1, 0, 0 },
    { kParamKindHertz, "HpfFc", "Hz", 3991, 1.0f, 10.0f, 4000.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PreEqFc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PreEqGain", "dB", 661, 1.0f, -480.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PreEqQ", "", 98, 1.0f, 3.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq1Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq1Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq1Q", "", 98, 1.0f, 3.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq2Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq2Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq2Q", "", 98, 1.0f, 3.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "PstEq3Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "PstEq3Gain", "dB", 361, 1.0f, -180.0f, 180.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "PstEq3Q", "", 98, 1.0f, 3.0f, 100.0f, 0.0f, 0, 0, 0 },
    { kParamKindHertz, "ToneFc", "Hz", 15901, 1.0f, 100.0f, 16000.0f, 0.0f, 0, 0, 0 },
    { kParamKindDecibels, "ToneGain", "dB", 881, 1.0f, -640.0f, 240.0f, 0.0f, 0, 0, 0 },
};

// The placeholder the octave fuzz has in place of the pre EQ rows 4 to 6.
constexpr SParamDesc kNoneRow = { kParamKindNumber, "None", "", 11, 1.0f, 0.0f, 10.0f, 0.0f, 0, 0, 0 };

using Defaults = float[kNumParams];

constexpr DriveParamTable DriveParams(const Defaults& defaults, bool placeholderPreEq = false)
{
    DriveParamTable table {};
    for (int i = 0; i < kNumParams; ++i)
    {
        const bool placeholder = placeholderPreEq && i >= CKSFXPdlDriveVst::kPreEqFc && i <= CKSFXPdlDriveVst::kPreEqQ;
        table[static_cast<std::size_t>(i)] = placeholder ? kNoneRow : kDriveRows[i];
        if (!placeholder)
            table[static_cast<std::size_t>(i)].fDefault = defaults[i];
    }
    return table;
}
} // namespace

// Defaults in row order: DRIVE, LEVEL, TONE, HpfFc, PreEq Fc Gain Q, PstEq1 Fc Gain Q,
// PstEq2 Fc Gain Q, PstEq3 Fc Gain Q, ToneFc, ToneGain.
const DriveParamTable CKSFXPdlDriveTrebleBoostVst::sm_amPdlDriveTrebleBoostParamDesc = DriveParams(
    { 60, 60, 50, 3000, 15000, 0, 3, 302, 60, 3, 1306, 30, 12, 9925, 0, 3, 10000, -200 });
const DriveParamTable CKSFXPdlDriveTubeOdVst::sm_amPdlDriveTubeOdParamDesc = DriveParams(
    { 21, 79, 71, 470, 1680, 80, 7, 1000, 0, 3, 3706, 0, 9, 6621, 0, 3, 3111, -190 });
const DriveParamTable CKSFXPdlDriveSuperOdVst::sm_amPdlDriveSuperOdParamDesc = DriveParams(
    { 8, 91, 73, 320, 1300, 100, 5, 750, 0, 7, 1300, 0, 5, 5242, 5, 9, 4195, -170 });
const DriveParamTable CKSFXPdlDriveOrangeDistVst::sm_amPdlDriveOrangeDistParamDesc = DriveParams(
    { 45, 69, 66, 170, 10259, 30, 6, 100, 40, 8, 8679, 110, 7, 2167, 30, 10, 7568, -240 });
const DriveParamTable CKSFXPdlDriveBoutiqueVst::sm_amPdlDriveBoutiqueParamDesc = DriveParams(
    { 35, 38, 69, 430, 750, 150, 7, 100, 70, 10, 9295, -170, 18, 3652, 100, 3, 10000, -300 });
const DriveParamTable CKSFXPdlDriveFatDistVst::sm_amPdlDriveFatDistParamDesc = DriveParams(
    { 43, 42, 72, 240, 15000, -110, 6, 130, -20, 10, 8002, 0, 34, 15000, -80, 25, 13110, -360 });
const DriveParamTable CKSFXPdlDriveFuzzVst::sm_amPdlDriveFuzzParamDesc = DriveParams(
    { 40, 69, 72, 10, 2885, -240, 24, 110, -80, 19, 190, 40, 12, 6515, 50, 3, 3232, -120 });
const DriveParamTable CKSFXPdlDriveOctaFuzzVst::sm_amPdlDriveOctaFuzzParamDesc = DriveParams(
    { 54, 65, 74, 290, 0, 0, 0, 200, 110, 7, 4968, 110, 10, 15000, 150, 3, 8893, -150 }, true);

// Doubling count, output trim (single-precision patterns in the comments), clean blend.
const SDriveRam CKSFXPdlDriveTrebleBoostVst::sm_mInitRamFxPdlDriveTrebleBoost =
    DriveImage(0, 0.393920898f /* 0x3EC9B000 */, 0.0f);
const SDriveRam CKSFXPdlDriveTubeOdVst::sm_mInitRamFxPdlDriveTubeOd =
    DriveImage(2, 0.0833435133f /* 0x3DAAB001 */, 0.187500015f /* 0x3E400001 */);
const SDriveRam CKSFXPdlDriveSuperOdVst::sm_mInitRamFxPdlDriveSuperOd =
    DriveImage(2, 0.0833435133f /* 0x3DAAB001 */, 0.136352554f /* 0x3E0BA001 */);
const SDriveRam CKSFXPdlDriveOrangeDistVst::sm_mInitRamFxPdlDriveOrangeDist =
    DriveImage(5, 0.03125f /* 0x3D000000 */, 0.0f);
const SDriveRam CKSFXPdlDriveBoutiqueVst::sm_mInitRamFxPdlDriveBoutique =
    DriveImage(1, 0.16665651f /* 0x3E2AA801 */, 0.0f);
const SDriveRam CKSFXPdlDriveFatDistVst::sm_mInitRamFxPdlDriveFatDist = DriveImage(5, 0.1060486f /* 0x3DD93002 */, 0.0f);
const SDriveRam CKSFXPdlDriveFuzzVst::sm_mInitRamFxPdlDriveFuzz = DriveImage(4, 0.047027595f /* 0x3D40A002 */, 0.0f);

CKSFXPdlDriveTrebleBoostVst::CKSFXPdlDriveTrebleBoostVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDTB"), &sm_mInitRamFxPdlDriveTrebleBoost, sm_amPdlDriveTrebleBoostParamDesc.data());
}

CKSFXPdlDriveTubeOdVst::CKSFXPdlDriveTubeOdVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDTO"), &sm_mInitRamFxPdlDriveTubeOd, sm_amPdlDriveTubeOdParamDesc.data());
}

CKSFXPdlDriveSuperOdVst::CKSFXPdlDriveSuperOdVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDSO"), &sm_mInitRamFxPdlDriveSuperOd, sm_amPdlDriveSuperOdParamDesc.data());
}

CKSFXPdlDriveOrangeDistVst::CKSFXPdlDriveOrangeDistVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDOD"), &sm_mInitRamFxPdlDriveOrangeDist, sm_amPdlDriveOrangeDistParamDesc.data());
}

CKSFXPdlDriveBoutiqueVst::CKSFXPdlDriveBoutiqueVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDBT"), &sm_mInitRamFxPdlDriveBoutique, sm_amPdlDriveBoutiqueParamDesc.data());
}

CKSFXPdlDriveFatDistVst::CKSFXPdlDriveFatDistVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDFD"), &sm_mInitRamFxPdlDriveFatDist, sm_amPdlDriveFatDistParamDesc.data());
}

CKSFXPdlDriveFuzzVst::CKSFXPdlDriveFuzzVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDFZ"), &sm_mInitRamFxPdlDriveFuzz, sm_amPdlDriveFuzzParamDesc.data());
}

namespace
{
// The octave fuzz's pre EQ words hold a fixed resonant low-pass (−5 dB at DC, about
// 0 dB near 566 Hz, 12 dB per octave above) that no parameter recomputes.
constexpr SDriveRam OctaFuzzImage()
{
    SDriveRam image = DriveImage(5, 0.0156250019f /* 0x3C800001 */, 0.0f);
    image.mPreEq = {
        0.00107669842f, // 0x3A8D2001
        0.00215387368f, // 0x3B0D2801
        0.00107669842f, // 0x3A8D2001
        1.94156146f,    // 0x3FF88516
        -0.949219346f,  // 0xBF73000A
    };
    return image;
}
} // namespace

const SDriveRam CKSFXPdlDriveOctaFuzzVst::sm_mInitRamFxPdlDriveOctaFuzz = OctaFuzzImage();

CKSFXPdlDriveOctaFuzzVst::CKSFXPdlDriveOctaFuzzVst(audioMasterCallback audioMaster)
    : CKSFXPdlDriveModelVst(audioMaster)
{
    InitializeModel(vstFourCharId("PDOF"), &sm_mInitRamFxPdlDriveOctaFuzz, sm_amPdlDriveOctaFuzzParamDesc.data());
}
