/*
 * Passes a mono input on through a gliding mute gain and estimates its pitch on the way. Each
 * block copies the detection state out of the DSP RAM, works on that copy sample by sample and
 * stores it at the end, so readers of the DSP values see one update per block. Within the loop,
 * crossing intervals become periods, a timed evaluation reduces the buffered periods to one, and
 * its logarithm gives the note. The newData flag links the two halves: a written period sets it,
 * which holds back the longer interval tests until the evaluation clears it. Setters change
 * coefficients in the RAM, and a running block picks them up when the next one starts.
 */
#include "dsp/fixedpath/Pm50Vst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using KSFX::LoadWord;
using KSFX::StoreWord;

namespace
{
// The detector's own clock: update interval and note number use this rate whatever
// the host's rate is; only the low-pass follows the host.
constexpr float kDetectorRate = 44100.0f;
// A crossing count that silence would otherwise grow without end stops here, well
// above any period the window can take and small enough that sums stay in range.
constexpr std::int32_t kMaxCrossCount = 0x0FFFFFFF;

// Holds at the top instead of wrapping: a wrapped miss count would turn negative, fall below the
// miss limit and bring a stale note back.
std::int32_t saturatingIncrement(std::int32_t v)
{
    return v < std::numeric_limits<std::int32_t>::max() ? v + 1 : v;
}

// A GUI value as the integer the module stores: truncated toward zero, kept within
// what an int holds, NaN as the fallback.
int truncatedValue(float value, float fallback)
{
    if (std::isnan(value))
        value = fallback;
    // The clamp comes before the cast because converting a float outside the int range is
    // undefined.
    return static_cast<int>(std::fmax(-2.0e9f, std::fmin(value, 2.0e9f)));
}
} // namespace

// The count in each row is the number of whole steps: Calibration has 480 − 410 + 1 = 71, SHEQGain
// 240 + 640 + 1 = 881 tenths of a dB, that is −64.0 to 24.0 dB. The setter does not clamp to these
// ranges; it stores what truncatedValue returns.
const SParamDesc CKSFXPm50Vst::sm_amPm50ParamDesc[kNumParams] = {
    { kParamKindNumber, "Calibration", "Hz", 71, 1.0f, 410.0f, 480.0f, 440.0f, 0, 0, 0 },
    { kParamKindNumber, "Mute", "", 2, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "LPF Fc", "Hz", 4991, 1.0f, 10.0f, 5000.0f, 239.0f, 0, 0, 0 },
    { kParamKindNumber, "HPF Fc", "Hz", 1991, 1.0f, 10.0f, 2000.0f, 10.0f, 0, 0, 0 },
    { kParamKindNumber, "DB Update Time", "ms", 100, 1.0f, 1.0f, 100.0f, 20.0f, 0, 0, 0 },
    { kParamKindHertz, "SHEQFc", "Hz", 15901, 1.0f, 100.0f, 16000.0f, 3581.0f, 0, 0, 0 },
    { kParamKindDecibels, "SHEQGain", "dB", 881, 1.0f, -640.0f, 240.0f, 0.0f, 0, 0, 0 },
};

// The window 816 … 1633 samples is the octave 27 to 54 Hz at 44.1 kHz.
const CKSFXPm50Vst::SModuleRam CKSFXPm50Vst::sm_mInitRamFxPm50 = {
    816, 1633, 0.04687643f, 0.0f, 0, 0.0f, 0, 6, 23, 0, 0.0f, 0, 0, 0, 4, 0, 0, 3000,
    { 0.9765923f, 90.0f, 0.0f },
    0.0f, 0.0f, 0.0f, -1, -0.5f, 0,
    {}, 0.0f, {}, {},
};

// The detection state of the tuner block, loaded once per block and stored at its end.
struct CKSFXPm50Vst::SDetector
{
    // constants and coefficients (read only)
    std::int32_t periodMin, periodMax, jumpLimit, avgTol, stableNeeded, missLimit;
    float matchTol, calibRatio, lpfCoef, updateTime;
    // state
    std::int32_t matchState, crossCount, prevSign, lastPeriod, stableCount, missCount, newData;
    float lpfState, detPeriod, scaledPeriod, noteNumber, noteDev;
    std::int32_t noteIndex, detPeriodInt;
    std::int32_t interval[kNumIntervals];
    std::int32_t periodBuf[kNumPeriods];

    // Reads the constants once, so a coefficient changed during a block takes effect with the next
    // block and one block runs on one set.
    void Load(const SModuleRam& r)
    {
        periodMin = LoadWord(r.iPeriodMin);
        periodMax = LoadWord(r.iPeriodMax);
        jumpLimit = LoadWord(r.iJumpLimit);
        avgTol = LoadWord(r.iAvgTol);
        stableNeeded = LoadWord(r.iStableNeeded);
        missLimit = LoadWord(r.iMissLimit);
        matchTol = LoadWord(r.fMatchTol);
        calibRatio = LoadWord(r.fCalibRatio);
        lpfCoef = LoadWord(r.fLpfCoef);
        updateTime = LoadWord(r.fUpdateTime);
        LoadState(r);
    }

    // Separate from Load so that RestoreDetectionState can take the state alone from the initial
    // image.
    void LoadState(const SModuleRam& r)
    {
        matchState = LoadWord(r.iMatchState);
        crossCount = LoadWord(r.iCrossCount);
        prevSign = LoadWord(r.iPrevSign);
        lastPeriod = LoadWord(r.iLastPeriod);
        stableCount = LoadWord(r.iStableCount);
        missCount = LoadWord(r.iMissCount);
        newData = LoadWord(r.iNewData);
        lpfState = LoadWord(r.fLpfState);
        detPeriod = LoadWord(r.fDetPeriod);
        scaledPeriod = LoadWord(r.fScaledPeriod);
        noteNumber = LoadWord(r.fNoteNumber);
        noteDev = LoadWord(r.fNoteDev);
        noteIndex = LoadWord(r.iNoteIndex);
        detPeriodInt = LoadWord(r.iDetPeriod);
        for (int i = 0; i < kNumIntervals; ++i)
            interval[i] = LoadWord(r.aiInterval[i]);
        for (int i = 0; i < kNumPeriods; ++i)
            periodBuf[i] = LoadWord(r.aiPeriodBuf[i]);
    }

    // Leaves the constants out on purpose: a setter may have changed one in the RAM while the
    // block ran, and writing the block's copy back would undo it.
    void StoreState(SModuleRam& r) const
    {
        StoreWord(r.iMatchState, matchState);
        StoreWord(r.iCrossCount, crossCount);
        StoreWord(r.iPrevSign, prevSign);
        StoreWord(r.iLastPeriod, lastPeriod);
        StoreWord(r.iStableCount, stableCount);
        StoreWord(r.iMissCount, missCount);
        StoreWord(r.iNewData, newData);
        StoreWord(r.fLpfState, lpfState);
        StoreWord(r.fDetPeriod, detPeriod);
        StoreWord(r.fScaledPeriod, scaledPeriod);
        StoreWord(r.fNoteNumber, noteNumber);
        StoreWord(r.fNoteDev, noteDev);
        StoreWord(r.iNoteIndex, noteIndex);
        StoreWord(r.iDetPeriod, detPeriodInt);
        for (int i = 0; i < kNumIntervals; ++i)
            StoreWord(r.aiInterval[i], interval[i]);
        for (int i = 0; i < kNumPeriods; ++i)
            StoreWord(r.aiPeriodBuf[i], periodBuf[i]);
    }
};

CKSFXPm50Vst::CKSFXPm50Vst(audioMasterCallback audioMaster)
    : CKSFXTableModule(audioMaster, "Pm50", sm_amPm50ParamDesc, kNumParams, kNumUserParams)
{
    setNumInputs(1);
    setNumOutputs(1);
    AllocateDspRam(kDspRamBytes);
    InitializeCommonRam();
    UpdateParamIntCoef();
    // SetSampleRate and ApplyDefaults write through this pointer, so it has to be set, and the
    // image copied, before they run. Copied afterwards, the image would put the calibration ratio
    // and the low-pass pole back to 0, and with a ratio of 0 no pitch is reported.
    m_pModuleRam = ModuleRecord<SModuleRam>();
    setUniqueID(vstFourCharId("PRGM"));
    m_pInitRam = &sm_mInitRamFxPm50;
    *m_pModuleRam = *m_pInitRam;
    SetSampleRate(GetSampleRate());
    ApplyDefaults();
    m_iUpdateCount = 0;
    m_dMuteGain = 0.0;
    SetStateOfInitialize(true);
}

CKSFXPm50Vst::~CKSFXPm50Vst()
{
    FreeDspRam();
}

// Goes through the setter so that the derived words are filled in as well, which the image holds
// as 0: 440 Hz becomes the ratio 440 / 445 = 0.9888 and 20 ms becomes 0.02 s.
void CKSFXPm50Vst::ApplyDefaults()
{
    for (int i = 0; i < kNumParams; ++i)
        SetParameterFromGui(i, sm_amPm50ParamDesc[i].fDefault);
}

void CKSFXPm50Vst::Process(float**, float**, int) {}

void CKSFXPm50Vst::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (frames < 1)
        return;
    // Read before the state is loaded, so that a re-initialisation at any later point of the block
    // shows up as a changed count at the end.
    const unsigned initCount = m_uInitCount.load(std::memory_order_acquire);
    SDetector d;
    d.Load(*m_pModuleRam);
    // The mute comes from the stored parameter, not from iMute in the RAM, and is held for the
    // whole block.
    const bool muted = LoadWord(m_aiParam[kMute]) != 0;
    const float p = d.lpfCoef;
    // The limits keep the cast to int defined. At the default 20 ms the interval is 882; since the
    // loop tests for "greater than" and counts on after the reset, an evaluation falls on every
    // 883rd sample. A negative or zero interval evaluates at every sample.
    const float updateSamples = std::fmin(std::fmax(d.updateTime * kDetectorRate, -1.0f), 1.0e9f);
    const int updateInterval = std::isnan(updateSamples) ? 0 : static_cast<int>(updateSamples);
    double g = m_dMuteGain;
    float* in = inputs[0];
    float* out = outputs[0];
    // The note of the last scaled period evaluated (none yet: a scaled period is positive).
    float noteFor = 0.0f;
    float note = 0.0f;
    bool noteValid = false;
    std::int32_t noteIndex = -1;
    float noteDev = -0.5f;

    for (int s = 0; s < frames; ++s)
    {
        // Read before out[s] is written, so input and output may be the same buffer.
        const float x = KSFX::FlushInput(in[s]);

        // The tuner's mute: a glide of 0.99 per sample toward 0 or 1, in double precision.
        if (muted)
            g = g < 1e-5 ? 0.0 : 0.99 * g;
        else
            g = 0.99 * g + 0.01;
        // Muting from 1 takes about 1146 samples to fall below 1e-5, where the gain snaps to
        // exactly 0 instead of decaying into denormals. The detector below works on x, not on this
        // output, so the note is still tracked while the tuner is muted.
        out[s] = static_cast<float>(static_cast<double>(x) * g);

        const float y = KSFX::Limit(KSFX::Guard(p * d.lpfState + (1.0f - p) * x));
        d.lpfState = y;
        // Zero counts as positive, so a signal resting at exactly 0 makes no crossings.
        const std::int32_t sign = y >= 0.0f ? 1 : 0;
        d.crossCount = d.crossCount < kMaxCrossCount ? d.crossCount + 1 : kMaxCrossCount;

        if (d.prevSign == 1 && sign == 0)
        {
            // Shifts from the oldest end, so each interval is moved before its slot is
            // overwritten.
            for (int i = kNumIntervals - 1; i > 0; --i)
                d.interval[i] = d.interval[i - 1];
            d.interval[0] = d.crossCount;
            d.crossCount = 0;
            // A crossing restarts the tests at one interval, even if a longer test was under way.
            // The first of them runs on the next sample.
            d.matchState = 1;
        }
        else
        {
            // Test k: the newest k intervals against the k intervals one and two crossings older.
            const int k = d.matchState;
            // A waveform may cross zero several times per period, so longer sums are tried in
            // turn. With intervals alternating 150, 251, 150, 251, test 1 compares 150 with 251
            // and fails; test 2 compares 401 with 401 and 401 and enters the period 401.
            if (k >= 1 && k <= 4)
            {
                std::int64_t a = 0, b1 = 0, b2 = 0;
                for (int i = 0; i < k; ++i)
                {
                    a += d.interval[i];
                    b1 += d.interval[i + 1];
                    b2 += d.interval[i + 2];
                }
                // The tolerance is relative and truncated: a sum of 401 allows 401 × 0.04687643 =
                // 18.8, so 18 samples.
                const auto tol = static_cast<std::int64_t>(static_cast<float>(a) * d.matchTol);
                if (std::llabs(a - b1) <= tol && std::llabs(a - b2) <= tol)
                    WritePitchDataToBuffer(d, static_cast<std::int32_t>(a));
                else if (k == 4)
                    d.missCount = saturatingIncrement(d.missCount);
            }
            // One test runs per sample. Idle steps on to 1 as well, so without a pending result
            // the tests repeat every five samples on the same intervals, and each round that fails
            // all four adds a miss: the limit of 3000 is reached after about 15000 samples, 0.34 s
            // at 44.1 kHz. A pending result parks the state at 0 until the evaluation or the next
            // crossing.
            d.matchState = (d.newData != 0 || k >= 4 || k < 0) ? 0 : k + 1;
        }
        d.prevSign = sign;

        if (m_iUpdateCount > updateInterval)
        {
            DetectPitchData(d);
            m_iUpdateCount = 0;
        }

        // A calibration below 445 shortens the period, which can push it under the window;
        // doubling brings it back an octave lower with the same pitch class. At 410 Hz a period of
        // 820 becomes 755.5 and then 1511.
        const float o = d.detPeriod * d.calibRatio;
        const float scaled = o > static_cast<float>(d.periodMin) ? o : 2.0f * o;
        d.scaledPeriod = scaled;
        // No falling crossing for longer than twice the longest period the
        // window takes: the string has stopped. (Silence has no crossings to
        // fail a match, and the last intervals would keep matching.)
        if (d.crossCount >= 2 * static_cast<std::int64_t>(d.periodMax))
            d.missCount = std::max(d.missCount, d.missLimit);
        // The pitch class and deviation are cleared here, but the note number keeps its last
        // value, so a reader must look at the pitch class to know whether there is a pitch.
        if (d.missCount >= d.missLimit)
        {
            d.scaledPeriod = -1.0f;
            d.noteIndex = -1;
            d.noteDev = -0.5f;
        }
        else if (scaled > 0.0f)
        {
            // The note is a function of the scaled period alone, which changes only when a
            // new period is detected; the logarithm is taken again only then.
            if (scaled != noteFor)
            {
                noteFor = scaled;
                const float q = kDetectorRate / scaled / 445.0f;
                // The 445 cancels the one in the calibration ratio, so q is the detected frequency
                // over the calibration, and dividing by log10(2) counts octaves. For a 110 Hz
                // string the period is 1604: 44100 / 1604 = 27.49 Hz, over 440 gives 0.0625, four
                // octaves down, so the note is 69 − 48 = 21, less 0.004.
                const double v = static_cast<double>(std::log10(q)) * 12.0 / 0.3010299956639812 + 69.0;
                note = static_cast<float>(v);
                // Also false for NaN and infinity, which must not reach the integer cast below.
                noteValid = std::fabs(note) < 1.0e6f;
                if (noteValid)
                {
                    // Adding a half before truncating rounds to the nearest semitone: 20.996 gives
                    // 21, pitch class 21 mod 12 = 9 (A) and deviation −0.004.
                    const int t = static_cast<int>(note + 0.5f);
                    noteIndex = ((t % 12) + 12) % 12; // a pitch class even for an absurd calibration
                    noteDev = (note + 0.5f) - static_cast<float>(t) - 0.5f;
                }
            }
            if (noteValid)
            {
                d.noteNumber = note;
                d.noteIndex = noteIndex;
                d.noteDev = noteDev;
            }
        }
        else
        {
            // Reached while no period has been detected, since detPeriod is still 0, and also for
            // a calibration of zero or less.
            d.noteIndex = -1;
            d.noteDev = -0.5f;
        }
        ++m_iUpdateCount;
    }

    m_dMuteGain = g;
    d.StoreState(*m_pModuleRam);
    // A re-initialisation that came while this block ran wins over the state written back.
    if (m_uInitCount.load(std::memory_order_acquire) != initCount)
        RestoreDetectionState();
}

// The constants of the temporary stay unset; that is harmless because StoreState does not touch
// them.
void CKSFXPm50Vst::RestoreDetectionState()
{
    SDetector fresh;
    fresh.LoadState(*m_pInitRam);
    fresh.StoreState(*m_pModuleRam);
}

// Takes a matched period into the buffer once it has held still. With the limits of the image, a
// step of more than 6 samples resets the stable count, and the period is buffered from the fourth
// following one that stays within 6 of its predecessor. lastPeriod moves even on a jump, so a new
// note is measured against itself from then on.
void CKSFXPm50Vst::WritePitchDataToBuffer(SDetector& d, std::int32_t period)
{
    const std::int64_t jump = static_cast<std::int64_t>(period) - d.lastPeriod;
    d.lastPeriod = period;
    if (std::llabs(jump) > d.jumpLimit)
    {
        d.stableCount = 0;
        d.missCount = saturatingIncrement(d.missCount);
    }
    else
    {
        if (d.stableCount < d.stableNeeded)
            ++d.stableCount;
        if (d.stableCount >= d.stableNeeded)
        {
            for (int i = kNumPeriods - 1; i > 0; --i)
                d.periodBuf[i] = d.periodBuf[i - 1];
            d.periodBuf[0] = period;
            d.missCount = 0;
        }
    }
    // Set after a jump too, so either outcome stops the longer tests until the next evaluation.
    d.newData = 1;
}

// Sums the newest 1, 2, 4, 8 and 16 periods until a sum falls inside the window. As each sum is
// about twice the one before, a steady pitch lands in the octave once: periods of 401 give 401,
// 802, then 1604, which lies between 816 and 1633. If none fits, the earlier detected period
// stays.
void CKSFXPm50Vst::DetectPitchData(SDetector& d)
{
    if (d.newData == 0)
        return;
    // Cleared before the outcome is known, so that the tests resume even if no period is found.
    d.newData = 0;
    for (int n = 1; n <= 16; n *= 2)
    {
        std::int64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += d.periodBuf[i];
        // The average must lie within avgTol (23 samples) of the next older period, or the buffer
        // still spans two notes and the evaluation gives up. For n = 16 this reads entry 16,
        // within the 32 held.
        if (n >= 2)
        {
            const float average = static_cast<float>(sum) / static_cast<float>(n);
            if (std::fabs(average - static_cast<float>(d.periodBuf[n])) > static_cast<float>(d.avgTol))
                return;
        }
        if (sum > d.periodMin && sum < d.periodMax)
        {
            d.detPeriod = static_cast<float>(sum);
            d.detPeriodInt = static_cast<std::int32_t>(sum);
            return;
        }
    }
}

// Stores the truncated value first, as the display, the mute and SetSampleRate read it from
// m_aiParam, then derives the word the detector uses. An index outside the table is ignored.
void CKSFXPm50Vst::SetParameterFromGui(int index, float value)
{
    if (index < 0 || index >= kNumParams)
        return;
    const int v = truncatedValue(value, sm_amPm50ParamDesc[index].fDefault);
    StoreWord(m_aiParam[index], v);
    SModuleRam& r = *m_pModuleRam;
    switch (index)
    {
    case kCalibration:
        AddEventFloat(0, &r.fCalibRatio, static_cast<float>(v) / 445.0f);
        break;
    case kMute:
        AddEventInt(0, &r.iMute, v);
        break;
    case kLpfFc:
    {
        SEQCoefficients c;
        CalculateLpfCoeffs(static_cast<float>(v), &c);
        AddEventFloat(0, &r.fLpfCoef, c.a1);
        break;
    }
    case kUpdateTime:
        AddEventFloat(0, &r.fUpdateTime, static_cast<float>(v) * 0.001f);
        break;
    case kShelfGain:
        m_fShelfGain = static_cast<float>(v) * 0.1f;
        break;
    default: // HPF Fc and SHEQFc are stored only
        break;
    }
}

void CKSFXPm50Vst::GetParameterDescription(int index, int field, void* out)
{
    if (field >= 0 && field <= 7)
        CopyParameterDescription(sm_amPm50ParamDesc, kNumParams, index, field, out);
}

// Writes up to 24 characters including the terminator, so the caller's buffer must hold that many.
void CKSFXPm50Vst::GetParameterDisplay(int index, char* text)
{
    if (index < 0 || index >= kNumParams)
    {
        text[0] = 0;
        return;
    }
    const int v = m_aiParam[index];
    if (index == kCalibration)
        std::snprintf(text, 24, "%3d", v);
    else if (index == kMute)
        std::snprintf(text, 24, "%s", v != 0 ? "ON" : "OFF");
    else if (index == kShelfGain)
        std::snprintf(text, 24, "%.1f", static_cast<double>(static_cast<float>(v) * 0.1f));
    else
        std::snprintf(text, 24, "%d", v);
}

// An index other than 0, 1 or 2 leaves *out unchanged.
void CKSFXPm50Vst::GetDspValue(int index, float* out)
{
    const SModuleRam& r = *m_pModuleRam;
    if (index == 0)
        *out = LoadWord(r.fNoteNumber);
    else if (index == 1)
        *out = static_cast<float>(LoadWord(r.iNoteIndex));
    else if (index == 2)
        *out = LoadWord(r.fNoteDev);
}

void CKSFXPm50Vst::InitializeDspRam()
{
    InitializeCommonRam();
    m_pModuleRam = ModuleRecord<SModuleRam>();
    KSFX::CopyWords(reinterpret_cast<float*>(m_pModuleRam), reinterpret_cast<const float*>(m_pInitRam),
                    sizeof(SModuleRam) / sizeof(float));
    SetSampleRate(GetSampleRate());
    ApplyDefaults();
    SetStateOfInitialize(true);
    // Counted last, when the fresh image and defaults are in place: a block that started at any
    // moment before this sees a different count at its end and restores the state. The mute gain
    // and the update counter live outside the RAM and run on.
    m_uInitCount.fetch_add(1, std::memory_order_release);
}

void CKSFXPm50Vst::ClearDspRam() {}

// Recomputes the pole from the stored cutoff, so the frequency in Hz is kept across a rate change.
// The module record must already exist.
void CKSFXPm50Vst::SetSampleRate(float rate)
{
    CKSFXVst::SetSampleRate(rate);
    SEQCoefficients c;
    CalculateLpfCoeffs(static_cast<float>(m_aiParam[kLpfFc]), &c);
    AddEventFloat(0, &m_pModuleRam->fLpfCoef, c.a1);
}

