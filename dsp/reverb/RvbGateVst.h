#pragma once

#include "dsp/framework/TableModule.h"

#include <cstdint>

// The gated reverb record inside the DSP RAM, in RAM order; every field is one
// 32-bit word. The delay-memory reference lives in the module object.
struct SGateRam
{
    static constexpr int kNumTaps = 8;
    static constexpr int kNumAllPasses = 4;

    std::int32_t aiTapMask[4];     // tap k uses mask k mod 4
    std::int32_t iPreDelayMask;
    std::int32_t aiAllPassMask[kNumAllPasses];
    float fHighPassGain;           // (1 + L) / 2, recomputed every frame
    float fLoDampTarget;           // high-pass pole
    float fHiDampTarget;           // low-pass coefficient
    float fHighPassState;
    float fLowPassState;
    float afTapGain[kNumTaps];
    float afAllPassGain[kNumAllPasses];
    std::int32_t aiAllPassLength[kNumAllPasses];
    float fWetGain;
    float fDryGain;
    float fInputTarget;
    float fInputSmooth;
    float fPreDelayRead;
    float afAllPassRead[kNumAllPasses];
    float afTapRead[kNumTaps];
    std::int32_t aiTapPosition[kNumTaps];
    float fPendingHighPass;
    float afPendingAllPass[kNumAllPasses];
    float fPendingDiffuser;
    float fPreviousTapSum;
    std::int32_t iAllPassOffset;   // bytes from the start of the delay memory
    std::int32_t iTapLineOffset;   // bytes from the start of the all-pass region
    std::uint32_t uWriteCounter;
    std::int32_t iPreDelayLength;
    float fLoDampSmooth;           // L
    float fHiDampSmooth;           // H
};

// "GATE": a gated or reversed reverb from a tapped line instead of a tank. The
// summed input passes a low-pass, a high-pass, a pre-delay and two diffusers into a
// long tap line; eight taps spread logarithmically up to the TIME, flat or rising by
// 4 dB each (SHAPE), are summed and decorrelated by two all-passes into left and
// right. Every value is single precision, most are flushed and limited to [−1, 1];
// a frame's results enter the memory at the start of the next frame.
class CKSFXRvbGateVst : public CKSFXTableModule<7>
{
public:
    enum Parameter
    {
        kTime,
        kLoDamp,
        kHiDamp,
        kPreDelay,
        kShape,
        kMix,
        kInput,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the base holds the seven values");
    static constexpr int kNumUserParams = 6;

    static constexpr int kPreDelayFrames = 8192;
    static constexpr int kAllPassFrames = 8192;
    static constexpr int kTapLineFrames = 65536;
    static constexpr int kDelayMemoryWords = kPreDelayFrames + SGateRam::kNumAllPasses * kAllPassFrames + kTapLineFrames;

    static const SParamDesc sm_amRvbGateParamDesc[kNumParams];
    static const SGateRam sm_mInitRamFxRvbGate;

    explicit CKSFXRvbGateVst(audioMasterCallback audioMaster);
    ~CKSFXRvbGateVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetSampleRate(float rate) override;

    void UpdateReverbTime(int when);
    void UpdateShape(int when);

    // What tests and benchmarks look at.
    const SGateRam& GateRam() const { return *m_pGateRam; }

private:
    void PlaceRecord();
    static void FormatRowValue(int index, int value, char* text);

    SGateRam* m_pGateRam = nullptr;
    int m_iShape = 1;         // SHAPE + 1
    int m_iReverbTimeMs = 0;  // 5 × TIME
    const SGateRam* m_pInitRam = &sm_mInitRamFxRvbGate;
    float* m_pDelayMemory = nullptr;
};
