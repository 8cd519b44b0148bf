#pragma once

#include "dsp/framework/TableModule.h"

#include <atomic>
#include <cstdint>

// The tuner's pitch detector on the guitar input. It passes the guitar through the
// tuner's mute gain and times the falling zero crossings of a low-passed copy: runs
// of matching crossing intervals enter a period buffer, and the sum of as many
// periods as fall in the octave 27 to 54 Hz gives the note. DSP values: 0 the
// octave-reduced note number, 1 the pitch class (0 = C … 11 = B, −1 none), 2 the
// deviation from the nearest semitone in semitones (−0.5 when there is no pitch).
class CKSFXPm50Vst : public CKSFXTableModule<7>
{
public:
    enum Parameter
    {
        kCalibration, // reference pitch of A, Hz
        kMute,
        kLpfFc,
        kHpfFc,
        kUpdateTime, // ms between evaluations of the period buffer
        kShelfFc,
        kShelfGain,  // tenths of a dB
        kNumParams
    };
    static constexpr int kNumUserParams = 2;
    static constexpr int kNumIntervals = 16;
    static constexpr int kNumPeriods = 32;

    // The tuner block of the DSP RAM, in RAM order.
    struct SModuleRam
    {
        std::int32_t iPeriodMin;   // accepted period sums lie strictly between these, samples
        std::int32_t iPeriodMax;
        float fMatchTol;           // relative tolerance of the interval match
        float fCalibRatio;         // Calibration / 445
        std::int32_t iMute;
        float fLpfCoef;            // pole of the one-pole low-pass
        std::int32_t iMatchState;  // 0 idle, 1 to 4 the number of intervals the next test sums
        std::int32_t iJumpLimit;   // largest change between consecutive written periods
        std::int32_t iAvgTol;      // largest distance of a window average from the next older period
        std::int32_t iCrossCount;  // samples since the last falling zero crossing
        float fLpfState;
        std::int32_t iPrevSign;
        std::int32_t iLastPeriod;
        std::int32_t iStableCount;
        std::int32_t iStableNeeded;
        std::int32_t iMissCount;   // failed matches and jumps since the last buffered period
        std::int32_t iNewData;
        std::int32_t iMissLimit;
        float afReserved1[3];
        float fDetPeriod;
        float fScaledPeriod;
        float fNoteNumber;
        std::int32_t iNoteIndex;
        float fNoteDev;
        std::int32_t iDetPeriod;
        float afReserved2[19];
        float fUpdateTime;         // seconds
        std::int32_t aiInterval[kNumIntervals]; // newest first
        std::int32_t aiPeriodBuf[kNumPeriods];  // newest first
    };
    static_assert(sizeof(SModuleRam) == 95 * 4, "95 words");
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amPm50ParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxPm50;

    explicit CKSFXPm50Vst(audioMasterCallback audioMaster);
    ~CKSFXPm50Vst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetDspValue(int index, float* out) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}
    void SetSampleRate(float rate) override;

    // What the tests look at.
    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }
    double MuteGain() const { return m_dMuteGain; }

private:
    // The audio thread's working copy of the detection state for one block.
    struct SDetector;
    void WritePitchDataToBuffer(SDetector& d, std::int32_t period);
    void DetectPitchData(SDetector& d);
    void ApplyDefaults();
    void RestoreDetectionState();

    float m_fShelfGain = 0.0f; // stored only
    double m_dMuteGain = 0.0;
    int m_iUpdateCount = 0;
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    // Counts InitializeDspRam calls, so that a block that ran across one does not write
    // its old detection state back over the fresh image.
    std::atomic<unsigned> m_uInitCount { 0 };
};
