/*
 * Runs a stereo reverb whose targets, filter states and delay lines sit in one DSP RAM block. A
 * parameter change is truncated to its table row, regulated, turned into a coefficient or length
 * and posted as an event to a target word of the record. ProcessReplacing loads the targets once
 * per block, glides the gains towards them frame by frame and stores its states at the end, so the
 * next block continues from there. InitializeReverbCommonRam has to set the record and delay
 * pointers before other code uses them. The line lengths come from the model by way of
 * SetSampleRate.
 */
#include "dsp/reverb/RvbReverbVst.h"

#include "dsp/reverb/ReverbSupport.h"
#include "dsp/framework/SimdIdioms.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

using KSFX::Guard;
using KSFX::Limit;
using KSFX::LoadWord;
using KSFX::StoreWord;
namespace Lanes = KSFX::Lanes;

namespace
{
// The record starts right after the common part; the delay memory follows it on a 16-byte boundary.
constexpr std::size_t kRecordBytes = KSFXReverb::RecordBytes(sizeof(SReverbRam));
constexpr std::size_t kDspRamBytes =
    KSFXReverb::DspRamBytes(CKSFXVst::kModuleRamOffsetBytes, kRecordBytes, CKSFXRvbReverbVst::kDelayMemoryWords);
// LoadWord, StoreWord and ZeroWords treat the record as plain words. The check covers the size and
// alignment of the whole, not each field, so a new field still has to be 32 bits wide.
static_assert(sizeof(SReverbRam) % 4 == 0 && alignof(SReverbRam) == 4, "a record of 32-bit words");

// The masks replace a modulo and need frame counts that are powers of two. With 8192 frames the
// mask is 8191, and an unsigned index that runs below zero wraps to the region's end: (3 − 5) &
// 8191 = 8190.
constexpr int kPreDelayMask = CKSFXRvbReverbVst::kPreDelayFrames - 1;
constexpr int kAllPassMask = CKSFXRvbReverbVst::kTankAllPassFrames - 1;
constexpr int kTankDelayMask = CKSFXRvbReverbVst::kTankDelayFrames - 1;

// The byte distances between the regions, as the record holds them.
constexpr std::int32_t kPreDelayToDiffusers = CKSFXRvbReverbVst::kPreDelayFrames * 4;
constexpr std::int32_t kDiffusersToTankAllPasses = CKSFXRvbReverbVst::kDiffuserFrames * 2 * 4;
constexpr std::int32_t kTankAllPassesToTankDelays = CKSFXRvbReverbVst::kTankAllPassFrames * 4 * 4;


// One lattice all-pass step on four lanes: u = x − c·tap is the line's write value, y = tap + c·u the output.
inline __m128 latticeAllPass(__m128 x, __m128 tap, __m128 c, __m128& write)
{
    // The output is built from the saturated write value, so line and output stay consistent when
    // the sum clips. With x = 0.5, tap = 0.25 and c = 0.5, write is 0.375 and the result 0.25 +
    // 0.1875 = 0.4375.
    write = KSFX::Lanes::SatFlush(_mm_sub_ps(x, _mm_mul_ps(c, tap)));
    return KSFX::Lanes::SatFlush(_mm_add_ps(tap, _mm_mul_ps(c, write)));
}

// The first lanes of v into the named lines.
inline void storeLanes(__m128 v, float* lines, std::initializer_list<int> names)
{
    float lane[4];
    _mm_storeu_ps(lane, v);
    int i = 0;
    // A name's position in the list is its lane, so callers list names in lane order and give at
    // most four.
    for (const int name : names)
        lines[name] = lane[i++];
}
} // namespace

// Here index and meaning coincide. SetParameterFromGui and FormatValue look up the meaning through
// this order, while m_aiParam and m_amParamDesc are addressed by the index itself.
const CKSFXRvbReverbVst::Parameter CKSFXRvbReverbVst::sm_aeReverbOrder[kNumParams] = {
    kTime, kLoDamp, kHiDamp, kPreDelay, kMix, kInput,
};

// Rows stand in the order of the Parameter enum because they are looked up by index. The counts
// include both ends: TIME has 91 values for 0 to 90. INPUT takes no argument; it starts at 100 and
// lies beyond kNumUserParams.
CKSFXRvbReverbVst::ParamTable CKSFXRvbReverbVst::MakeParamDesc(float time, float loDamp, float hiDamp,
                                                                float preDelay, float mix)
{
    return { {
        { kParamKindNumber, "TIME", "", 91, 1.0f, 0.0f, 90.0f, time, 1, 0, 0 },
        { kParamKindNumber, "LO DAMP", "", 101, 1.0f, 0.0f, 100.0f, loDamp, 1, 0, 0 },
        { kParamKindNumber, "HI DAMP", "", 101, 1.0f, 0.0f, 100.0f, hiDamp, 1, 0, 0 },
        { kParamKindMilliseconds, "PRE DELAY", "ms", 101, 1.0f, 0.0f, 100.0f, preDelay, 0, 0, 0 },
        { kParamKindNumber, "MIX", "", 101, 1.0f, 0.0f, 100.0f, mix, 1, 0, 0 },
        { kParamKindNumber, "INPUT", "", 101, 1.0f, 0.0f, 100.0f, 100.0f, 1, 0, 0 },
    } };
}

// Everything not set here stays zero: states, smoothed values, targets and line lengths. Targets
// and lengths are filled later by the events of SetParameterFromGui and SetSampleRate.
SReverbRam CKSFXRvbReverbVst::MakeInitRam(float frequency, float c1, float c2, float c3, float c4)
{
    SReverbRam ram {};
    for (int lane = 0; lane < 4; ++lane)
    {
        ram.aiTankDelayMask[lane] = kTankDelayMask;
        ram.aiPreDelayMask[lane] = kPreDelayMask;
        ram.aiAllPassMask[lane] = kAllPassMask;
    }
    ram.fInputGain = 0.70794576f; // −3 dB
    ram.fInputDamping = 1.0f;
    ram.fInputFrequency = frequency;
    ram.afAllPassCoef[0] = c1;
    ram.afAllPassCoef[1] = c2;
    ram.afAllPassCoef[2] = c3;
    ram.afAllPassCoef[3] = c4;
    ram.aiRegionDistance[0] = kPreDelayToDiffusers;
    ram.aiRegionDistance[1] = kDiffusersToTankAllPasses;
    ram.aiRegionDistance[2] = kTankAllPassesToTankDelays;
    return ram;
}

// Keeps a reference to the model and reads its image and rows again in InitializeDspRam, so model
// and the tables it points to must outlive the object. Virtual calls made here reach this class's
// versions, not those of a derived class. The base receives the address of m_amParamDesc before
// that array is initialized; its rows are valid only after CopyModelParamDesc.
CKSFXRvbReverbVst::CKSFXRvbReverbVst(audioMasterCallback audioMaster, const SReverbModel& model)
    : CKSFXTableModule(audioMaster, model.pszName, m_amParamDesc, kNumParams, kNumUserParams), m_model(model)
{
    setNumInputs(2);
    setNumOutputs(2);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    InitializeReverbCommonRam();

    setUniqueID(model.iUniqueId);
    *m_pReverbRam = *model.pInitRam;
    // The rows must be in place before the loop below, which takes both the defaults and the
    // clamping ranges from them.
    CopyModelParamDesc();
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, m_amParamDesc[i].fDefault);
    // The copied image carries no model line lengths; this call posts them.
    SetSampleRate(GetSampleRate());
}

// m_pReverbRam and m_pDelayMemory point into this block, so they are not released separately and
// dangle afterwards.
CKSFXRvbReverbVst::~CKSFXRvbReverbVst()
{
    FreeDspRam();
}

// Locates the record and the delay memory in the allocated DSP RAM and silences the lines. It does
// not fill the record; both callers copy the model's image into it afterwards.
void CKSFXRvbReverbVst::InitializeReverbCommonRam()
{
    m_pReverbRam = ModuleRecord<SReverbRam>();
    m_pDelayMemory = KSFXReverb::DelayMemoryAfter(m_pReverbRam, kRecordBytes);
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
}

// Leaves outputs and reverb state untouched; sound comes only from ProcessReplacing.
void CKSFXRvbReverbVst::Process(float**, float**, int) {}

// Each frame has three phases whose order sets the loop times: store the values computed in the
// previous frame, compute from the taps already held, then read the taps for the next frame.
// States live in locals during the loop and return to the record at the end.
void CKSFXRvbReverbVst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames <= 0)
        return;
    SReverbRam& ram = *m_pReverbRam;
    const float b = GetSmoothingCoef();

    // Coefficients and lengths, once per block; masks are kept inside their regions.
    const float inputTarget = LoadWord(ram.fInputTarget);
    // A target that changes during the block is picked up by the next one; the per-frame smoothing
    // turns the step into a glide.
    const float decayTarget = LoadWord(ram.fDecayTarget);
    const float lowCutTarget = LoadWord(ram.fLowCutTarget);
    const float highCutTarget = LoadWord(ram.fHighCutTarget);
    const float mixTarget = LoadWord(ram.fMixTarget);
    const float k = ram.fInputGain;
    const float q = ram.fInputDamping;
    const float f = ram.fInputFrequency;
    const float c1 = ram.afAllPassCoef[0];
    const float c2 = ram.afAllPassCoef[1];
    const float c3 = ram.afAllPassCoef[2];
    const float c4 = ram.afAllPassCoef[3];
    // The AND with the compile-time mask keeps an index inside its region even if the record's
    // mask has higher bits set.
    const std::uint32_t preMask = static_cast<std::uint32_t>(ram.aiPreDelayMask[0] & kPreDelayMask);
    std::uint32_t apMask[4];
    for (int lane = 0; lane < 4; ++lane)
        apMask[lane] = static_cast<std::uint32_t>(ram.aiAllPassMask[lane] & kAllPassMask);
    const std::uint32_t tankMaskL = static_cast<std::uint32_t>(ram.aiTankDelayMask[0] & kTankDelayMask);
    const std::uint32_t tankMaskR = static_cast<std::uint32_t>(ram.aiTankDelayMask[1] & kTankDelayMask);
    // Unsigned lengths make w − length well defined when w is the smaller one. Lengths are not
    // smoothed, so a new value moves the tap at once.
    const std::uint32_t preLength = static_cast<std::uint32_t>(LoadWord(ram.iPreDelayLength));
    const std::uint32_t d1Length = static_cast<std::uint32_t>(LoadWord(ram.aiDiffuserLength[0]));
    const std::uint32_t d2Length = static_cast<std::uint32_t>(LoadWord(ram.aiDiffuserLength[1]));
    std::uint32_t apLength[4];
    for (int lane = 0; lane < 4; ++lane)
        apLength[lane] = static_cast<std::uint32_t>(LoadWord(ram.aiTankAllPassLength[lane]));
    const std::uint32_t tankLengthL = static_cast<std::uint32_t>(LoadWord(ram.aiTankDelayLength[0]));
    const std::uint32_t tankLengthR = static_cast<std::uint32_t>(LoadWord(ram.aiTankDelayLength[1]));

    // The four regions, placed by the record's byte distances.
    float* preDelay = m_pDelayMemory;
    float* diffusers = preDelay + KSFXReverb::RegionWords(ram.aiRegionDistance[0], kPreDelayFrames);
    float* tankAllPasses = diffusers + KSFXReverb::RegionWords(ram.aiRegionDistance[1], 2 * kDiffuserFrames);
    float* tankDelays = tankAllPasses + KSFXReverb::RegionWords(ram.aiRegionDistance[2], 4 * kTankAllPassFrames);

    // States. The six all-passes of a frame do not hear one another within it (each
    // second one hears its first one frame late), so they run as lanes: the diffusers
    // as lanes 0 and 1 of one vector, the tank's left A, left B, right A and right B as
    // the four lanes of another, and the two halves' damping filters as lanes 0 and 1
    // of a third. Every lane does the scalar steps in the scalar order.
    float inputSmooth = ram.fInputSmooth;
    float decay = ram.fDecaySmooth;
    float lowCut = ram.fLowCutSmooth;
    float highCut = ram.fHighCutSmooth;
    float mix = ram.fMixSmooth;
    float s1 = ram.fInputBand;
    float s2 = ram.fInputLow;
    const float* tap = ram.afTap;
    const float* write = ram.afWrite;
    float registerD1 = ram.afDiffuserRegister[0];
    float registerD2 = ram.afDiffuserRegister[1];
    __m128 lowPass = _mm_setr_ps(ram.afHighCut[0], ram.afHighCut[1], 0.0f, 0.0f); // left, right
    __m128 lowCutState = _mm_setr_ps(ram.afLowCut[0], ram.afLowCut[1], 0.0f, 0.0f);
    // Lanes 0 and 2 of the last tank output are the A registers the B all-passes hear.
    __m128 tankOut = _mm_setr_ps(ram.afAllPassARegister[0], 0.0f, ram.afAllPassARegister[1], 0.0f);
    // Taps and write values cross the block boundary because the first frame stores the last write
    // values and computes from the last taps before it reads any new ones.
    float preTap = tap[SReverbRam::kPreDelay];
    float preWrite = write[SReverbRam::kPreDelay];
    __m128 diffTap = _mm_setr_ps(tap[SReverbRam::kDiffuser1], tap[SReverbRam::kDiffuser2], 0.0f, 0.0f);
    __m128 diffWrite = _mm_setr_ps(write[SReverbRam::kDiffuser1], write[SReverbRam::kDiffuser2], 0.0f, 0.0f);
    __m128 tankTap = _mm_setr_ps(tap[SReverbRam::kLeftA], tap[SReverbRam::kLeftB], tap[SReverbRam::kRightA],
                                 tap[SReverbRam::kRightB]);
    __m128 tankWrite = _mm_setr_ps(write[SReverbRam::kLeftA], write[SReverbRam::kLeftB],
                                   write[SReverbRam::kRightA], write[SReverbRam::kRightB]);
    // Crossed: the left half takes the right line's end and the other way round.
    __m128 delayTapCrossed = _mm_setr_ps(tap[SReverbRam::kRightDelay], tap[SReverbRam::kLeftDelay], 0.0f, 0.0f);
    __m128 delayWrite = _mm_setr_ps(write[SReverbRam::kLeftDelay], write[SReverbRam::kRightDelay], 0.0f, 0.0f);
    const __m128 diffCoef = _mm_setr_ps(c1, c2, c1, c2);
    const __m128 tankCoef = _mm_setr_ps(c3, c4, c3, c4);
    std::uint32_t w = ram.uWriteIndex;

    for (int n = 0; n < frames; ++n)
    {
        inputSmooth = Guard(KSFX::Smooth(inputSmooth, inputTarget, b));
        decay = Guard(KSFX::Smooth(decay, decayTarget, b));
        lowCut = Guard(KSFX::Smooth(lowCut, lowCutTarget, b));
        highCut = Guard(KSFX::Smooth(highCut, highCutTarget, b));
        mix = Guard(KSFX::Smooth(mix, mixTarget, b));

        // Both inputs are read before either output is written, so a host may pass the same
        // buffers for input and output.
        const float xL = KSFX::FlushInput(inputs[0][n]);
        const float xR = KSFX::FlushInput(inputs[1][n]);

        // The values of the previous frame go into the lines.
        preDelay[w & preMask] = preWrite;
        // Lane 0's mask positions the writes of both diffusers and all four tank all-passes. The
        // diffuser region therefore needs at least as many frames as the mask spans, and the other
        // lanes' read masks have to match it.
        const std::uint32_t apFrame = w & apMask[0];
        // Lines of a region are interleaved by frame, so one store serves them all. This one
        // writes only lanes 0 and 1; a four-lane store would overwrite the following frame.
        _mm_storel_pi(reinterpret_cast<__m64*>(diffusers + apFrame * 2), diffWrite);
        _mm_storeu_ps(tankAllPasses + apFrame * 4, tankWrite);
        _mm_storel_pi(reinterpret_cast<__m64*>(tankDelays + (w & tankMaskL) * 2), delayWrite);

        // The factor 0.5 makes the sum an average: 0.8 and 0.4 at full input level give 0.6. From
        // here the reverb feed is mono; left and right separate again in the tank.
        preWrite = Limit(Guard((xL + xR) * inputSmooth * 0.5f));

        // Band-limiting input filter; its low state is the output.
        s1 = Limit(Guard(s1 + f * (k * preTap - q * s1 - s2)));
        // Uses the s1 just updated, which the filter's stability depends on. From rest with
        // k·preTap = 0.5 and f = 0.4, s1 becomes 0.2 and s2 becomes 0.08. At a constant input s1
        // settles to 0 and s2 to k·preTap.
        s2 = Limit(Guard(s2 + f * s1));

        // Two series diffusers; the second hears the first one frame late.
        const __m128 diffOut = latticeAllPass(_mm_setr_ps(s2, registerD1, 0.0f, 0.0f), diffTap, diffCoef, diffWrite);
        registerD1 = _mm_cvtss_f32(diffOut);

        // Each half takes the diffused input and the other half's delayed end, then its
        // high cut and low cut; the low cut's previous state goes on.
        const __m128 a = Lanes::Limit(_mm_add_ps(_mm_set1_ps(registerD2), _mm_mul_ps(_mm_set1_ps(decay), delayTapCrossed)));
        // Updated only after a has used the old value, so the tank hears the second diffuser one
        // frame late as well. Moving this up would shorten that path by a frame.
        registerD2 = _mm_cvtss_f32(_mm_shuffle_ps(diffOut, diffOut, _MM_SHUFFLE(1, 1, 1, 1)));
        // A one-pole low-pass. With highCut = 0.25, a = 0.8 and a previous value of 0.4, the
        // result is 0.2 + 0.3 = 0.5; with highCut = 1 the input passes unchanged.
        const __m128 lp = Lanes::SatFlush(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(highCut), a),
                                                     _mm_mul_ps(_mm_set1_ps(1.0f - highCut), lowPass)));
        // A one-pole high-pass on the change of lp, so a constant level dies away by the factor
        // lowCut per frame. It needs the previous lowPass and has to run before that is replaced.
        const __m128 hp = Lanes::SatFlush(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(lowCut), lowCutState), _mm_sub_ps(lp, lowPass)));
        const __m128 intoA = lowCutState;
        lowPass = lp;
        lowCutState = hp;

        // Left A, left B, right A, right B: the B all-passes hear their A one frame late.
        const __m128 registersA = _mm_shuffle_ps(tankOut, tankOut, _MM_SHUFFLE(2, 0, 2, 0));
        // The unpack interleaves to left input, left A register, right input, right A register,
        // matching the lanes of tankTap and tankCoef. registersA had to be taken first, since this
        // line replaces tankOut.
        tankOut = latticeAllPass(_mm_unpacklo_ps(intoA, registersA), tankTap, tankCoef, tankWrite);
        // Lanes 1 and 3 are the B outputs; they enter the left and right long delays in the next
        // frame.
        delayWrite = _mm_shuffle_ps(tankOut, tankOut, _MM_SHUFFLE(3, 1, 3, 1));

        // The dry signal at full level; with no wet level it passes exactly (limited only).
        const __m128 wet = _mm_mul_ps(_mm_set1_ps(mix), tankOut);
        // Each side adds both of its all-pass outputs to its own dry input. With xL = 0.2, mix =
        // 0.5, left A = 0.3 and left B = 0.1, the left output is 0.2 + 0.15 + 0.05 = 0.4.
        const __m128 out = Lanes::Limit(_mm_add_ps(_mm_add_ps(_mm_setr_ps(xL, xR, 0.0f, 0.0f),
                                                              _mm_shuffle_ps(wet, wet, _MM_SHUFFLE(2, 0, 2, 0))),
                                                   _mm_shuffle_ps(wet, wet, _MM_SHUFFLE(3, 1, 3, 1))));
        outputs[0][n] = _mm_cvtss_f32(out);
        outputs[1][n] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));

        // Taps for the next frame.
        preTap = preDelay[(w - preLength) & preMask];
        // w still names the cells written in this frame, so length 0 reads the value just stored.
        // A value computed in frame n is stored in n + 1 and, with length L, used in n + L + 2:
        // each line delays by two frames more than its length.
        diffTap = _mm_setr_ps(diffusers[((w - d1Length) & apMask[0]) * 2 + 0],
                              diffusers[((w - d2Length) & apMask[0]) * 2 + 1], 0.0f, 0.0f);
        tankTap = _mm_setr_ps(tankAllPasses[((w - apLength[0]) & apMask[0]) * 4 + 0],
                              tankAllPasses[((w - apLength[1]) & apMask[1]) * 4 + 1],
                              tankAllPasses[((w - apLength[2]) & apMask[2]) * 4 + 2],
                              tankAllPasses[((w - apLength[3]) & apMask[3]) * 4 + 3]);
        // Lane 0, the left half, reads the right line and lane 1 the left line. This crossing
        // joins the two halves into one loop.
        delayTapCrossed = _mm_setr_ps(tankDelays[((w - tankLengthR) & tankMaskR) * 2 + 1],
                                      tankDelays[((w - tankLengthL) & tankMaskL) * 2 + 0], 0.0f, 0.0f);
        // One step per frame moves every line. The wrap from 2^32 − 1 to 0 leaves no gap, because
        // each region's frame count divides 2^32.
        ++w;
    }

    StoreWord(ram.fInputSmooth, inputSmooth);
    StoreWord(ram.fDecaySmooth, decay);
    StoreWord(ram.fLowCutSmooth, lowCut);
    StoreWord(ram.fHighCutSmooth, highCut);
    StoreWord(ram.fMixSmooth, mix);
    StoreWord(ram.fInputBand, s1);
    StoreWord(ram.fInputLow, s2);
    float lane[4];
    // Only lanes 0 and 1 carry the two halves; the upper lanes never reach the output and restart
    // at zero in the next block.
    _mm_storeu_ps(lane, lowPass);
    StoreWord(ram.afHighCut[0], lane[0]);
    StoreWord(ram.afHighCut[1], lane[1]);
    _mm_storeu_ps(lane, lowCutState);
    StoreWord(ram.afLowCut[0], lane[0]);
    StoreWord(ram.afLowCut[1], lane[1]);
    StoreWord(ram.afDiffuserRegister[0], registerD1);
    StoreWord(ram.afDiffuserRegister[1], registerD2);
    _mm_storeu_ps(lane, tankOut);
    // Lanes 0 and 2, the A outputs, are the only part of tankOut the next frame reads.
    StoreWord(ram.afAllPassARegister[0], lane[0]);
    StoreWord(ram.afAllPassARegister[1], lane[2]);

    // The arrays start uninitialized, and the calls below must fill all nine entries before the
    // loop copies them. A further line needs its entry here too.
    float taps[SReverbRam::kNumLines];
    float writes[SReverbRam::kNumLines];
    taps[SReverbRam::kPreDelay] = preTap;
    writes[SReverbRam::kPreDelay] = preWrite;
    storeLanes(diffTap, taps, { SReverbRam::kDiffuser1, SReverbRam::kDiffuser2 });
    storeLanes(diffWrite, writes, { SReverbRam::kDiffuser1, SReverbRam::kDiffuser2 });
    storeLanes(tankTap, taps, { SReverbRam::kLeftA, SReverbRam::kLeftB, SReverbRam::kRightA, SReverbRam::kRightB });
    storeLanes(tankWrite, writes, { SReverbRam::kLeftA, SReverbRam::kLeftB, SReverbRam::kRightA, SReverbRam::kRightB });
    // The names are swapped because the vector is crossed: lane 0 holds the right line's tap.
    storeLanes(delayTapCrossed, taps, { SReverbRam::kRightDelay, SReverbRam::kLeftDelay });
    storeLanes(delayWrite, writes, { SReverbRam::kLeftDelay, SReverbRam::kRightDelay });
    for (int line = 0; line < SReverbRam::kNumLines; ++line)
    {
        StoreWord(ram.afTap[line], taps[line]);
        StoreWord(ram.afWrite[line], writes[line]);
    }
    StoreWord(ram.uWriteIndex, w);
}

// ---- Parameters ----

int CKSFXRvbReverbVst::StoreParameter(int index, float value)
{
    const int v = KSFXReverb::TruncateToRow(value, m_amParamDesc[index]);
    m_aiParam[index] = v;
    return v;
}

// Stores the truncated value, then posts the matching target at time 0. An index outside the table
// is ignored.
void CKSFXRvbReverbVst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = StoreParameter(index, value);
    const float r = CParameter::RegulateFromInt(v, m_amParamDesc[index].iSteps, 0);
    switch (m_pParameterOrder[index])
    {
    case kTime:
        m_fTime = r;
        UpdateDecayGain(0);
        break;
    case kLoDamp:
        m_fLoDamp = r;
        UpdateLoDamp(m_model.fLowCorner, kHighCorner, 0);
        break;
    case kHiDamp:
        m_fHiDamp = r;
        UpdateHiDamp(0);
        break;
    case kPreDelay:
        // Keeps the whole row value instead of the regulated one, since UpdatePreDelay calculates
        // in milliseconds.
        m_iPreDelayMs = v;
        UpdatePreDelay(0);
        break;
    case kMix:
        m_fMix = r;
        UpdateMix(0);
        break;
    case kInput:
        m_fInput = r;
        UpdateInputLevel(0);
        break;
    default:
        break;
    }
}

void CKSFXRvbReverbVst::UpdateDecayGain(int when)
{
    AddEventFloat(when, &m_pReverbRam->fDecayTarget,
                  CParameter::Convert(CalculateCCurve(m_fTime), m_model.fDecayMin, m_model.fDecayMax));
}

// The target is the filter's pole: the closer to 1, the lower the corner. The pole for highCorner
// is passed first because the curve is reversed, so LO DAMP 100 ends there and 0 at lowCorner.
void CKSFXRvbReverbVst::UpdateLoDamp(float lowCorner, float highCorner, int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    const float e = KSFXReverb::OnePolePole(lowCorner, fs);
    const float p = KSFXReverb::OnePolePole(highCorner, fs);
    AddEventFloat(when, &m_pReverbRam->fLowCutTarget, CParameter::Convert(CalculateRevCCurve(m_fLoDamp), p, e));
}

void CKSFXRvbReverbVst::UpdateHiDamp(int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    // The one-pole coefficient of a 500 Hz low-pass: 0.06875968 at 44,100 Hz.
    const float a = static_cast<float>(1.0 - std::exp(-1000.0 * 3.141592653589793 / static_cast<double>(fs)));
    // At the 1.0 end the high cut in ProcessReplacing passes its input unchanged; at the other end
    // it is the 500 Hz filter.
    AddEventFloat(when, &m_pReverbRam->fHighCutTarget, CParameter::Convert(CalculateRevACurve(m_fHiDamp), a, 1.0f));
}

// Unlike the model's line lengths, this one follows the sample rate. The cast drops the fraction:
// 25 ms at 44,100 Hz is 1102.5 and gives 1102 frames.
void CKSFXRvbReverbVst::UpdatePreDelay(int when)
{
    const float fs = GetCommonRam()[kCommonWordSampleRate];
    const float frames = static_cast<float>(m_iPreDelayMs) / 1000.0f * fs;
    AddEventInt(when, &m_pReverbRam->iPreDelayLength, static_cast<std::int32_t>(frames));
}

void CKSFXRvbReverbVst::UpdateMix(int when)
{
    AddEventFloat(when, &m_pReverbRam->fMixTarget, CalculateACurve(m_fMix));
}

// Scales only what is fed into the pre-delay; the dry signal keeps its level.
void CKSFXRvbReverbVst::UpdateInputLevel(int when)
{
    AddEventFloat(when, &m_pReverbRam->fInputTarget, CalculateACurve(m_fInput));
}

// Copies row by row into the existing array, so the pointer handed to the base class stays valid.
// The model must supply all six rows.
void CKSFXRvbReverbVst::CopyModelParamDesc()
{
    for (int i = 0; i < kNumParams; ++i)
        m_amParamDesc[i] = m_model.pParamDesc[i];
}

// ---- Texts ----

void CKSFXRvbReverbVst::FormatValue(int index, int value, bool, char* text)
{
    // A null buffer is left alone, and an index outside the table yields an empty string.
    // Otherwise text needs room for kTextCapacity characters.
    if (text == nullptr)
        return;
    text[0] = 0;
    if (index < 0 || index >= kNumParams)
        return;
    // TIME 0 reads "1.0" and TIME 90 "10.0"; for MIX or the damping rows 50 reads "5.0".
    const float tenth = static_cast<float>(value) * 0.1f;
    const Parameter parameter = m_pParameterOrder[index];
    if (parameter == kTime)
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(tenth + 1.0f));
    else if (parameter == kPreDelay)
        std::snprintf(text, KSFXReverb::kTextCapacity, "%d", value);
    else
        std::snprintf(text, KSFXReverb::kTextCapacity, "%.1f", static_cast<double>(tenth));
}

// Returns the constant of the class, not the model's iUniqueId that the constructor passes to
// setUniqueID, so it does not tell models apart.
int CKSFXRvbReverbVst::GetUniqueId()
{
    return kUniqueId;
}

// ---- Lifecycle ----

void CKSFXRvbReverbVst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    // The lengths are counts of frames: they do not follow the rate.
    SReverbRam& ram = *m_pReverbRam;
    // The table's order differs from SReverbRam::Line: both long delays come last, at 6 and 7,
    // after the four all-passes at 2 to 5. Lengths must stay below their region's frame count, or
    // the mask folds them to a shorter delay.
    const std::int32_t* length = m_model.aiLineLength;
    AddEventInt(0, &ram.aiDiffuserLength[0], length[0]);
    AddEventInt(0, &ram.aiDiffuserLength[1], length[1]);
    for (int lane = 0; lane < 4; ++lane)
        AddEventInt(0, &ram.aiTankAllPassLength[lane], length[2 + lane]);
    AddEventInt(0, &ram.aiTankDelayLength[0], length[6]);
    AddEventInt(0, &ram.aiTankDelayLength[1], length[7]);
}

// Resets record and delay memory to the model's start while keeping the five user settings.
// Smoothed values restart from the image and glide to the kept targets.
void CKSFXRvbReverbVst::InitializeDspRam()
{
    InitializeCommonRam();
    InitializeReverbCommonRam();
    // The model's image again, but the targets of TIME, LO DAMP, HI DAMP, PRE DELAY and MIX stay.
    SReverbRam& ram = *m_pReverbRam;
    // These have to be read before the image is copied over the record. iPreDelayLength is saved
    // like a target because it has no smoothed counterpart.
    const float decay = ram.fDecayTarget;
    const float lowCut = ram.fLowCutTarget;
    const float highCut = ram.fHighCutTarget;
    const std::int32_t preDelay = ram.iPreDelayLength;
    const float mix = ram.fMixTarget;
    ram = *m_model.pInitRam;
    ram.fDecayTarget = decay;
    ram.fLowCutTarget = lowCut;
    ram.fHighCutTarget = highCut;
    ram.iPreDelayLength = preDelay;
    ram.fMixTarget = mix;
    CopyModelParamDesc();
    // INPUT is not kept but returns to 100. The rows are copied first because this call clamps
    // against them.
    SetParameterFromGui(kInput, 100.0f);
    // The image has overwritten the line lengths, so they are posted again.
    SetSampleRate(GetSampleRate());
    SetStateOfInitialize(true);
}

// Silences the reverb without changing its settings: targets, smoothed gains, coefficients, masks
// and lengths stay, so nothing glides afterwards.
void CKSFXRvbReverbVst::ClearDspRam()
{
    SReverbRam& ram = *m_pReverbRam;
    StoreWord(ram.fInputBand, 0.0f);
    StoreWord(ram.fInputLow, 0.0f);
    KSFX::ZeroWords(ram.afLowCut, 2);
    KSFX::ZeroWords(ram.afHighCut, 2);
    StoreWord(ram.uWriteIndex, 0u);
    KSFX::ZeroWords(ram.afDiffuserRegister, 2);
    // Taps and write values need clearing along with the memory; otherwise the next frame would
    // put old sound back into the empty lines.
    KSFX::ZeroWords(ram.afTap, SReverbRam::kNumLines);
    KSFX::ZeroWords(ram.afWrite, SReverbRam::kNumLines);
    KSFX::ZeroWords(ram.afAllPassARegister, 2);
    KSFX::ZeroWords(m_pDelayMemory, kDelayMemoryWords);
}
