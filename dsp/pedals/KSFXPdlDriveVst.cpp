/*
 * Turns parameter values into filter coefficients and knob targets in a drive record, and runs a
 * mono signal through the stages that read it. SetParameterFromGui stores a value, recomputes the
 * stage it belongs to and writes the result with AddEventFloat. ProcessReplacing copies the record
 * into locals at the start of a block and stores the histories and smoothed knobs at its end. A
 * model has to call InitializeModel before the engine is used, because the image and table
 * pointers are null until then. DRIVE is left to the model, which calls ApplyDriveCurve once the
 * value is stored.
 */
#include "dsp/pedals/KSFXPdlDriveVst.h"

#include "dsp/pedals/DriveStages.h"

#include <cstddef>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;

// The base constructor receives m_amParamDesc before that member's own initialiser has run, and
// its rows stay blank until InitializeModel fills them. No defaults are applied here, since they
// need the model's table.
CKSFXPdlDriveVst::CKSFXPdlDriveVst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "", m_amParamDesc, kNumParams, kNumUserParams, FormatRowValue)
{
    setNumInputs(1);
    setNumOutputs(1);
    SetVendorVersion(0); // the drive pedals report none
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // Has to follow AllocateDspRam, which reserves the bytes the record lies in.
    m_pDriveRam = ModuleRecord<SDriveRam>();
}

CKSFXPdlDriveVst::~CKSFXPdlDriveVst()
{
    FreeDspRam();
}

void CKSFXPdlDriveVst::InitializeModel(VstInt32 uniqueId, const SDriveRam* image, const SParamDesc* table)
{
    setUniqueID(uniqueId);
    m_pInitRam = image;
    m_pModelTable = table;
    // The image goes in whole before the defaults, because these write coefficients and targets
    // over parts of it; a later copy would put the image's values back.
    KSFX::CopyWords(reinterpret_cast<float*>(m_pDriveRam), reinterpret_cast<const float*>(image),
                    sizeof(SDriveRam) / sizeof(float));
    // The rows have to be in place before the defaults run, because the knob cases read iSteps
    // from them.
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = table[i];
    SetSampleRate(GetSampleRate());
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
}

void CKSFXPdlDriveVst::InitializeModelDspRam()
{
    InitializeCommonRam();
    InitializeDriveCommonRam();
    // Every word from the image except the three targets, which keep the user's knobs
    // (they are never touched, so the audio thread cannot see them change).
    constexpr std::size_t kTargets = offsetof(SDriveRam, fToneMixTarget) / sizeof(float);
    // Offsets count in words: the targets are words 99 to 101, so the copies below take 99 words
    // from the start and 40 from word 102, which with the three skipped make 142. A further target
    // is kept only if it sits between fToneMixTarget and fToneMixSmooth.
    constexpr std::size_t kAfterTargets = offsetof(SDriveRam, fToneMixSmooth) / sizeof(float);
    constexpr std::size_t kWords = sizeof(SDriveRam) / sizeof(float);
    auto* words = reinterpret_cast<float*>(m_pDriveRam);
    const auto* image = reinterpret_cast<const float*>(m_pInitRam);
    KSFX::CopyWords(words, image, kTargets);
    // This part holds the smoothed knobs, so they restart at the image's values and glide to the
    // targets that were kept.
    KSFX::CopyWords(words + kAfterTargets, image + kAfterTargets, kWords - kAfterTargets);
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = m_pModelTable[i];
    // Starts after the three knobs: their stored values stay as they are and so still agree with
    // the kept targets.
    for (int i = kHpfFc; i < kNumParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
    SetStateOfInitialize(true);
}

void CKSFXPdlDriveVst::InitializeDriveCommonRam()
{
    m_pDriveRam = ModuleRecord<SDriveRam>();
}

int CKSFXPdlDriveVst::GetUniqueId()
{
    return kEngineUniqueId;
}

// ---- Parameters ----

void CKSFXPdlDriveVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    // Stored first, because ClampedValue and the m_aiParam reads below work from the stored value.
    StoreGuiValue(index, value);
    const int v = ClampedValue(index);
    switch (index)
    {
    case kDrive:
        // The model maps DRIVE.
        break;
    case kLevel:
        m_fLevel = CParameter::RegulateFromInt(m_aiParam[kLevel], m_amParamDesc[kLevel].iSteps, 0);
        AddEventFloat(0, &m_pDriveRam->fLevelTarget, m_fLevel);
        break;
    case kTone:
        UpdateTone(0);
        break;
    case kHpfFc:
        m_iHpfFc = v;
        UpdatePreHpfCoeffs(0);
        break;
    case kToneFc:
        m_iToneFc = v;
        UpdateHighEqCoeffs(0);
        break;
    case kToneGain:
        m_fToneGain = static_cast<float>(v) * 0.1f;
        UpdateHighEqCoeffs(0);
        break;
    default:
    {
        // Indices 4 to 15: frequency, gain and width of the pre EQ and the three post EQs.
        const int eq = (index - kPreEqFc) / 3;
        // Index 11, for example, gives eq = 7 / 3 = 2, hence m_amPstEq[1], and the remainder 1
        // picks its gain. This relies on the enumeration keeping frequency, gain and width
        // together for each EQ.
        SPeakingEq& target = eq == 0 ? m_mPreEq : m_amPstEq[eq - 1];
        switch ((index - kPreEqFc) % 3)
        {
        case 0: target.iFrequency = v; break;
        case 1: target.fGain = static_cast<float>(v) * 0.1f; break;
        default: target.fWidth = static_cast<float>(v) * 0.1f; break;
        }
        switch (eq)
        {
        case 0: UpdatePreEqCoeffs(0); break;
        case 1: UpdatePstEq1Coeffs(0); break;
        case 2: UpdatePstEq2Coeffs(0); break;
        default: UpdatePstEq3Coeffs(0); break;
        }
        break;
    }
    }
}

// Reads the stored DRIVE, so the engine's SetParameterFromGui has to run first. With a minimum of
// 0.1, a normalised DRIVE of 0.5 is squared to 0.25 and gives 0.1 + 0.9 × 0.25 = 0.325; the
// unsquared curve would give 0.55.
void CKSFXPdlDriveVst::ApplyDriveCurve(const SDriveCurve& curve)
{
    m_fDrive = CParameter::RegulateFromInt(m_aiParam[kDrive], m_amParamDesc[kDrive].iSteps, 0);
    const float shaped = curve.bSquared ? CalculateACurve(m_fDrive) : m_fDrive;
    AddEventFloat(0, &m_pDriveRam->fDriveTarget, CParameter::Convert(shaped, curve.fMinimum, 1.0f));
}

void CKSFXPdlDriveVst::UpdateTone(int time)
{
    m_fTone = CParameter::RegulateFromInt(m_aiParam[kTone], m_amParamDesc[kTone].iSteps, 0);
    AddEventFloat(time, &m_pDriveRam->fToneMixTarget, CalculateRevCCurve(m_fTone));
}

void CKSFXPdlDriveVst::UpdatePreHpfCoeffs(int time)
{
    SEQCoefficients c;
    CalculateHpfCoeffs(static_cast<float>(m_iHpfFc), &c);
    AddEventFloat(time, &m_pDriveRam->fHpfB0, c.b0);
    AddEventFloat(time, &m_pDriveRam->fHpfB1, c.b1);
    AddEventFloat(time, &m_pDriveRam->fHpfA1, c.a1);
}

// The five coefficients go out as separate writes with one event time. A section has to be written
// whole, since its values belong to one design.
void CKSFXPdlDriveVst::WritePeakingEq(int time, const SPeakingEq& eq, SEQCoefficients* destination)
{
    SEQCoefficients c;
    CalculatePEqCoeffs(static_cast<float>(eq.iFrequency), eq.fGain, eq.fWidth, &c);
    AddEventFloat(time, &destination->b0, c.b0);
    AddEventFloat(time, &destination->b1, c.b1);
    AddEventFloat(time, &destination->b2, c.b2);
    AddEventFloat(time, &destination->a1, c.a1);
    AddEventFloat(time, &destination->a2, c.a2);
}

// Rows 4 to 6 lead here. A model that keeps something else in the mPreEq words has to hold those
// rows back in its own SetParameterFromGui, as the octave fuzz does.
void CKSFXPdlDriveVst::UpdatePreEqCoeffs(int time) { WritePeakingEq(time, m_mPreEq, &m_pDriveRam->mPreEq); }
void CKSFXPdlDriveVst::UpdatePstEq1Coeffs(int time) { WritePeakingEq(time, m_amPstEq[0], &m_pDriveRam->amPstEq[0]); }
void CKSFXPdlDriveVst::UpdatePstEq2Coeffs(int time) { WritePeakingEq(time, m_amPstEq[1], &m_pDriveRam->amPstEq[1]); }
void CKSFXPdlDriveVst::UpdatePstEq3Coeffs(int time) { WritePeakingEq(time, m_amPstEq[2], &m_pDriveRam->amPstEq[2]); }

// The shelf is first order, so just three of the designer's values have a place in the record.
void CKSFXPdlDriveVst::UpdateHighEqCoeffs(int time)
{
    SEQCoefficients c;
    CalculateHighSEq1Coeffs(static_cast<float>(m_iToneFc), m_fToneGain, &c);
    AddEventFloat(time, &m_pDriveRam->fShelfB0, c.b0);
    AddEventFloat(time, &m_pDriveRam->fShelfB1, c.b1);
    AddEventFloat(time, &m_pDriveRam->fShelfA1, c.a1);
}

// ---- Value texts ----

void CKSFXPdlDriveVst::FormatRowValue(int index, int value, char* text)
{
    switch (index)
    {
    case kDrive:
    case kTone:
        PedalParameter::FormatTenthsPlusOne(value, text);
        break;
    case kHpfFc:
    case kPreEqFc:
    case kPstEq1Fc:
    case kPstEq2Fc:
    case kPstEq3Fc:
    case kToneFc:
        PedalParameter::FormatInteger(value, text);
        break;
    // LEVEL, the gains and the widths end up here; the gains and widths are indeed stored in
    // tenths.
    default:
        PedalParameter::FormatTenths(value, text);
        break;
    }
}

// ---- Processing ----

void CKSFXPdlDriveVst::ClearDspRam()
{
    // Clears signal history and nothing else. Coefficients, taps, targets and smoothed knobs stay,
    // so the sound resumes with its settings and without a new glide.
    SDriveRam& ram = *m_pDriveRam;
    StoreWord(ram.fHpfX1, 0.0f);
    StoreWord(ram.fHpfH1, 0.0f);
    StoreWord(ram.fHpfH2, 0.0f);
    StoreWord(ram.fPreEqQ1, 0.0f);
    StoreWord(ram.fPreEqQ2, 0.0f);
    KSFX::ZeroWords(ram.afInterpHistory, 3);
    KSFX::ZeroWords(ram.afPreShaper, kNumPhases);
    KSFX::ZeroWords(&ram.aafShaped[0][0], kNumPhases * 4);
    KSFX::ZeroWords(ram.afPostHistory, 2 + 2 * kNumPostEqs);
    StoreWord(ram.fShelfZ1, 0.0f);
    StoreWord(ram.fShelfT1, 0.0f);
    StoreWord(ram.fAuxHistory, 0.0f);
}

void CKSFXPdlDriveVst::Process(float**, float**, int) {}

void CKSFXPdlDriveVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SDriveRam& ram = *m_pDriveRam;
    const float c = GetSmoothingCoef();
    float* in = inputs[0];
    float* out = outputs[0];

    // Coefficients and targets are read once per block, so a change written during a block is
    // heard from the next one on.
    const float hpfB0 = LoadWord(ram.fHpfB0);
    const float hpfB1 = LoadWord(ram.fHpfB1);
    const float hpfA1 = LoadWord(ram.fHpfA1);
    const SEQCoefficients preEq = KSFX::LoadSection(ram.mPreEq);
    const float clean = LoadWord(ram.fCleanMix);
    const float shelfB0 = LoadWord(ram.fShelfB0);
    const float shelfB1 = LoadWord(ram.fShelfB1);
    const float shelfA1 = LoadWord(ram.fShelfA1);
    const float toneTarget = LoadWord(ram.fToneMixTarget);
    const float levelTarget = LoadWord(ram.fLevelTarget);
    const float driveTarget = LoadWord(ram.fDriveTarget);

    float x1 = LoadWord(ram.fHpfX1);
    float h1 = LoadWord(ram.fHpfH1);
    float h2 = LoadWord(ram.fHpfH2);
    float q1 = LoadWord(ram.fPreEqQ1);
    float q2 = LoadWord(ram.fPreEqQ2);
    float tone = LoadWord(ram.fToneMixSmooth);
    float level = LoadWord(ram.fLevelSmooth);
    float drive = LoadWord(ram.fDriveSmooth);
    float z1 = LoadWord(ram.fShelfZ1);
    float t1 = LoadWord(ram.fShelfT1);
    PdlDrive::COversampledClipper clipper(ram);
    PdlDrive::CPostEqChain post(ram);

    // Front: the drive's glide and the high-pass, then the pre EQ (with its own copy of
    // the high-pass output history it reads) and the blend. Back: the three post EQs,
    // then the clean mix and the shelf.
    float cleanInput[PdlDrive::kChunk];
    float driveOf[PdlDrive::kChunk];
    // The second front stage needs the high-pass outputs that precede its own sample. The first
    // stage may already have moved h1 and h2 to the end of the chunk, hence the separate pair.
    float preH1 = h1;
    float preH2 = h2;
    auto front = [&](auto stage, int i, int j, float* u, float* gain) {
        if constexpr (decltype(stage)::value == 0)
        {
            drive = Guard(KSFX::Smooth(drive, driveTarget, c));
            const float x = KSFX::FlushInput(in[i]);
            const float h = Limit(Guard(hpfB0 * x + hpfB1 * x1 + hpfA1 * h1));
            x1 = x;
            // The first-order high-pass has no use for h2; it is kept for the pre EQ of the next
            // block.
            h2 = h1;
            h1 = h;
            cleanInput[j] = h;
            driveOf[j] = drive;
            gain[j] = drive;
        }
        else
        {
            const float h = cleanInput[j];
            const float q = Limit(Guard(preEq.b0 * h + preEq.b1 * preH1 + preEq.b2 * preH2 + preEq.a1 * q1 + preEq.a2 * q2));
            preH2 = preH1;
            preH1 = h;
            q2 = q1;
            q1 = q;
            // Drive fades the pre EQ in: with h = 0.2, q = 0.6 and a drive of 0.25 the clipper
            // gets 0.3, and at a drive of 1 it gets q alone.
            u[j] = Limit(Guard(h + driveOf[j] * (q - h)));
        }
    };
    float levelOf[PdlDrive::kChunk];
    float eqOut[3][PdlDrive::kChunk];
    auto back = [&](auto stage, int i, int j, const float* clipped) {
        constexpr int kStage = decltype(stage)::value;
        if constexpr (kStage == 0)
        {
            level = Guard(KSFX::Smooth(level, levelTarget, c));
            // Kept per sample so that the clean path below gets the same level as the clipped one.
            levelOf[j] = level;
            eqOut[0][j] = post.RunEq(0, clipped[j] * level);
        }
        else if constexpr (kStage < 3)
            eqOut[kStage][j] = post.RunEq(kStage, eqOut[kStage - 1][j]);
        else
        {
            tone = Guard(KSFX::Smooth(tone, toneTarget, c));
            // The clean signal is taken after the high-pass and before the pre EQ. With the final
            // doubling its gain is 8 × clean × level, so a clean mix of 0.125 passes it at unity
            // when level is 1 and tone 0.
            const float z = Limit(Guard(eqOut[2][j] + 4.0f * clean * levelOf[j] * cleanInput[j]));
            const float t = Limit(Guard(shelfB0 * z + shelfB1 * z1 + shelfA1 * t1));
            z1 = z;
            t1 = t;
            // Twice the crossfade from z to its shelved version t: z = 0.1, t = 0.3 and a tone of
            // 0.5 give 0.4.
            out[i] = Limit(Guard(2.0f * z + 2.0f * tone * (t - z)));
        }
    };
    // The two counts have to match the stages that front and back tell apart; the last back stage
    // is the one that writes out.
    PdlDrive::RunThroughClipper<2, 4>(clipper, frames, front, back);

    // preH1 and preH2 need no words of their own, as they have caught up with h1 and h2 by now.
    StoreWord(ram.fHpfX1, x1);
    StoreWord(ram.fHpfH1, h1);
    StoreWord(ram.fHpfH2, h2);
    StoreWord(ram.fPreEqQ1, q1);
    StoreWord(ram.fPreEqQ2, q2);
    StoreWord(ram.fToneMixSmooth, tone);
    StoreWord(ram.fLevelSmooth, level);
    StoreWord(ram.fDriveSmooth, drive);
    StoreWord(ram.fShelfZ1, z1);
    StoreWord(ram.fShelfT1, t1);
    // The clipper and the post EQs work on histories of their own, which would be lost between
    // blocks without these two calls.
    clipper.Store(ram);
    post.Store(ram);
}
