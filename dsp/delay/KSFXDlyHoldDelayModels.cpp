/*
 * Supplies the constant data that turns the shared delay engine into two concrete effects. Each
 * effect has parallel tables (descriptors, value texts and roles) that share one parameter index,
 * plus a starting record, and an SModel gathers them. The constructors hand that SModel to
 * InstallModel; from then on the engine keeps a pointer to it and looks up the role behind an
 * index when a parameter is set.
 */
#include "dsp/delay/KSFXDlyHoldDelayModels.h"

namespace
{
using Param = CKSFXDlyHoldDelayVst::EParam;
using Text = KSFXDly::EValueText;

// The order must match the descriptor and text tables: slot 4 is HOLD here but FACTOR in
// kReverseRoles, so a row moved in one table has to move in the others.
const Param kHoldRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kMix,
                             Param::kHold, Param::kFactor, Param::kInput, Param::kHoldInt };
const Param kReverseRoles[] = { Param::kTime, Param::kFeedback, Param::kTone, Param::kMix,
                                Param::kFactor, Param::kInput, Param::kHold, Param::kHoldInt };
const Text kHoldTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth,
                            Text::kOnOff, Text::kFactor, Text::kTenth, Text::kInteger };
const Text kReverseTexts[] = { Text::kInteger, Text::kTenth, Text::kTone, Text::kTenth,
                               Text::kFactor, Text::kTenth, Text::kInteger, Text::kInteger };

constexpr CKSFXDlyHoldDelayVst::SModuleRam initImage(int reverse)
{
    // The braces zero the words not named below, pDelayMemory included; InstallModel sets that
    // pointer after copying the image.
    CKSFXDlyHoldDelayVst::SModuleRam ram {};
    ram.iDelayMask = CKSFXDlyHoldDelayVst::kDelayMask;
    ram.iReverse = reverse;
    ram.fDryLevel = 1.0f;
    return ram;
}

constexpr SParamDesc kFactorRow = { kParamKindList, "FACTOR", "", 12, 1.0f, 0.0f, 11.0f, 6.0f, 0, 0, 0 };
constexpr SParamDesc kInputRow = { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 };
constexpr SParamDesc kHoldIntRow = { kParamKindMilliseconds, "HoldInt", "ms", 100, 1.0f, 1.0f, 100.0f, 20.0f, 0, 0, 0 };

const CKSFXDlyHoldDelayVst::SModel kHoldModel = {
    { "HOLD DELAY", CKSFXDlyHoldDelayHoldVst::sm_amDlyHoldDelayHoldParamDesc, kHoldTexts, 6, 8, true, nullptr },
    vstFourCharId("DHDH"), &CKSFXDlyHoldDelayHoldVst::sm_mInitRamFxDlyHoldDelayHold, kHoldRoles,
    44100 * 8, // the tap window
};
// The tap window is 176,400 samples, half of the 352,800 in kHoldModel.
const CKSFXDlyHoldDelayVst::SModel kReverseModel = {
    { "REVERSE DELAY", CKSFXDlyHoldDelayReverseVst::sm_amDlyHoldDelayReverseParamDesc, kReverseTexts, 5, 8, true,
      nullptr },
    vstFourCharId("DHDR"), &CKSFXDlyHoldDelayReverseVst::sm_mInitRamFxDlyHoldDelayReverse, kReverseRoles,
    44100 * 4,
};
} // namespace

// (E exp pedal, F foot switch, T tap tempo in the last three fields.)
const SParamDesc CKSFXDlyHoldDelayHoldVst::sm_amDlyHoldDelayHoldParamDesc[kNumParams] = {
    { kParamKindMilliseconds, "TIME", "ms", 8000, 1.0f, 1.0f, 8000.0f, 4000.0f, 0, 1, 1 },
    { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 0.0f, 1, 0, 0 },
    { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 90.0f, 1, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 85.0f, 1, 0, 0 },
    { kParamKindSwitch, "HOLD", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 1, 0 },
    kFactorRow,
    kInputRow,
    kHoldIntRow,
};
const CKSFXDlyHoldDelayVst::SModuleRam CKSFXDlyHoldDelayHoldVst::sm_mInitRamFxDlyHoldDelayHold = initImage(0);

CKSFXDlyHoldDelayHoldVst::CKSFXDlyHoldDelayHoldVst(audioMasterCallback audioMaster)
    : CKSFXDlyHoldDelayVst(audioMaster)
{
    // Runs in the body, once the base constructor has set up the record and the delay memory that
    // InstallModel fills.
    InstallModel(kHoldModel);
}

// The fourth field counts the values: 8,000 − 26 + 1 = 7,975. At 44,100 Hz the 26 ms minimum is
// 1,146 samples, above the 882 of kReverseFadeDistance, so even the shortest window has a stretch
// in which its envelope opens.
const SParamDesc CKSFXDlyHoldDelayReverseVst::sm_amDlyHoldDelayReverseParamDesc[kNumParams] = {
    { kParamKindMilliseconds, "TIME", "ms", 7975, 1.0f, 26.0f, 8000.0f, 4000.0f, 0, 1, 1 },
    { kParamKindNumber, "FEEDBACK", "", 101, 1.0f, 0.0f, 100.0f, 44.0f, 1, 0, 0 },
    { kParamKindNumber, "TONE", "", 91, 1.0f, 0.0f, 90.0f, 69.0f, 1, 0, 0 },
    { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, 50.0f, 0, 0, 0 },
    kFactorRow,
    kInputRow,
    { kParamKindSwitch, "HOLD", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    kHoldIntRow,
};
const CKSFXDlyHoldDelayVst::SModuleRam CKSFXDlyHoldDelayReverseVst::sm_mInitRamFxDlyHoldDelayReverse = initImage(1);

CKSFXDlyHoldDelayReverseVst::CKSFXDlyHoldDelayReverseVst(audioMasterCallback audioMaster)
    : CKSFXDlyHoldDelayVst(audioMaster)
{
    InstallModel(kReverseModel);
}
