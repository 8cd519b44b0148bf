#pragma once

#include "dsp/framework/TableModule.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The cabinet block of the DSP RAM. All words are zero in a model's init image
// except the two tap delays, the two tap gains, the input gain and the four mask
// words; every coefficient comes from the parameter defaults.
struct SCabRam
{
    std::int32_t iTap1Delay;   // delay of tap 1, samples
    std::int32_t iTap2Delay;   // extra delay of tap 2 beyond tap 1, samples
    std::int32_t aiReserved0[2];
    float fTap1Gain;
    float fTap2Gain;
    float afReserved1[2];
    float afHpf[8];            // b0, b1, b2 (unused), reserved, a1, a2 (unused), 2 reserved
    float fHpfIn;              // previous input of the high-pass
    float afLowEq[8];          // b0, b1, b2, reserved, a1, a2, 2 reserved
    float afEq1[8];
    float afEq2[8];
    float afEq3[8];
    float fInputGain;          // before the response filter
    // Section outputs, newest first: high-pass, low equaliser, equalisers 1 to 3
    // (y1, y2 each), then 18 reserved. Each pair is also the next section's input history.
    float afFilterHist[28];
    float fFirOut;             // response output of the previous sample
    std::int32_t iDelayMask;   // 1023
    std::int32_t aiMaskReserved[3];
    std::int32_t iWritePos;    // free-running delay-line counter
    float* pfDelay;            // the 1024-float delay line after the block
};

// What a model contributes: data only.
struct SCabModel
{
    const char* pszName;        // display name and product string
    VstInt32 iUniqueId;
    const SCabRam* pInitRam;
    const SParamDesc* pParamDesc; // 13 rows
    const float* pfTaps;          // 20 response taps
};

// The cabinet engine: input gain, 20-tap cone response, two delayed reflections
// of the response, first-order high-pass, four peaking equalisers and a fixed
// output gain of 16. Every model is this engine with its own tables; its 13
// parameters are voicing settings the model presets (no user parameters).
class CKSFXCabVst : public CKSFXTableModule<13>
{
public:
    enum Parameter
    {
        kHpf,
        kLowEqFc, kLowEqGain, kLowEqQ,
        kEq1Fc, kEq1Gain, kEq1Q,
        kEq2Fc, kEq2Gain, kEq2Q,
        kEq3Fc, kEq3Gain, kEq3Q,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the table base holds the rows");
    static constexpr int kNumFirTaps = 20;
    static constexpr int kNumFirHist = kNumFirTaps - 1;
    static constexpr int kDelayLength = 1024; // a power of two, addressed by masking
    static constexpr float kOutputGain = 16.0f;
    static constexpr int kParamTextCapacity = 24;
    static constexpr std::size_t kCabRamOffsetBytes = (kModuleRamOffsetBytes + 7) / 8 * 8;
    static constexpr std::size_t kDspRamBytes = kCabRamOffsetBytes + sizeof(SCabRam) + kDelayLength * sizeof(float);

    // The 13 rows every model shares, with the model's defaults filled in.
    using ParamTable = std::array<SParamDesc, kNumParams>;
    static constexpr ParamTable MakeParamTable(const float (&defaults)[kNumParams]);
    // A model's init image.
    static constexpr SCabRam MakeInitRam(std::int32_t tap1Delay, std::int32_t tap2Delay, float tap1Gain,
                                         float tap2Gain, float inputGain);

    ~CKSFXCabVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}
    virtual void InitializeCabCommonRam();

    // What tests and benchmarks look at.
    const SCabRam& CabRam() const { return *m_pCabRam; }
    const float* DelayLine() const { return m_pfDelayLine; }
    const float* FirTaps() const { return m_afFirTaps; }
    // Whether a processor with AVX2 runs the eight-lane form (the default) or
    // the four-lane one, so that tests can hold both to the same bits.
    static void AllowWideForm(bool allowed);

protected:
    // Engine construction, then the model's: its id, init image, descriptors,
    // taps and defaults.
    CKSFXCabVst(audioMasterCallback audioMaster, const SCabModel& model);

private:
    // The model steps shared by construction and InitializeDspRam.
    void LoadModel();
    void DesignHpf(int time);
    void DesignBand(int band, int time);
    static bool IsFrequencyRow(int index) { return index % 3 == 1 || index == kHpf; }

    static std::atomic<bool> s_bWideForm;
    const SCabModel& m_model;
    SCabRam* m_pCabRam = nullptr;
    const SCabRam* m_pInitRam = nullptr;
    float* m_pfDelayLine = nullptr;
    SParamDesc m_amParamDesc[kNumParams] = {};
    float m_afValue[kNumParams] = {}; // integers for HPF and the frequency rows
    float m_afFirTaps[kNumFirTaps] = {};
    float m_afFirHist[kNumFirHist] = {}; // last inputs of the response filter, newest first
};

// Creates the model of the given kind (0 to 11, the factory's model numbers); null for any other kind.
std::unique_ptr<CKSFXCabVst> CreateCabVst(int kind, audioMasterCallback audioMaster);
constexpr int kNumCabModels = 12;

constexpr CKSFXCabVst::ParamTable CKSFXCabVst::MakeParamTable(const float (&defaults)[kNumParams])
{
    ParamTable table = { {
        { kParamKindHertz, "HPF", "Hz", 1991, 1.0f, 10.0f, 2000.0f, 0.0f, 0, 0, 0 },
        { kParamKindHertz, "PstLowEqFc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
        { kParamKindDecibels, "PstLowEqGain", "dB", 370, 0.1f, -18.0f, 18.0f, 0.0f, 0, 0, 0 },
        { kParamKindNumber, "PstLowEqQ", "", 98, 0.1f, 0.3f, 10.0f, 0.0f, 0, 0, 0 },
        { kParamKindHertz, "PstEq1Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
        { kParamKindDecibels, "PstEq1Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 0.0f, 0, 0, 0 },
        { kParamKindNumber, "PstEq1Q", "", 98, 0.1f, 0.3f, 10.0f, 0.0f, 0, 0, 0 },
        { kParamKindHertz, "PstEq2Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
        { kParamKindDecibels, "PstEq2Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 0.0f, 0, 0, 0 },
        { kParamKindNumber, "PstEq2Q", "", 98, 0.1f, 0.3f, 10.0f, 0.0f, 0, 0, 0 },
        { kParamKindHertz, "PstEq3Fc", "Hz", 14901, 1.0f, 100.0f, 15000.0f, 0.0f, 0, 0, 0 },
        { kParamKindDecibels, "PstEq3Gain", "dB", 370, 0.1f, -18.0f, 18.0f, 0.0f, 0, 0, 0 },
        { kParamKindNumber, "PstEq3Q", "", 98, 0.1f, 0.3f, 10.0f, 0.0f, 0, 0, 0 },
    } };
    for (int i = 0; i < kNumParams; ++i)
        table[static_cast<std::size_t>(i)].fDefault = defaults[i];
    return table;
}

constexpr SCabRam CKSFXCabVst::MakeInitRam(std::int32_t tap1Delay, std::int32_t tap2Delay, float tap1Gain,
                                           float tap2Gain, float inputGain)
{
    SCabRam ram {};
    ram.iTap1Delay = tap1Delay;
    ram.iTap2Delay = tap2Delay;
    ram.fTap1Gain = tap1Gain;
    ram.fTap2Gain = tap2Gain;
    ram.fInputGain = inputGain;
    ram.iDelayMask = kDelayLength - 1;
    for (std::int32_t& mask : ram.aiMaskReserved)
        mask = kDelayLength - 1;
    return ram;
}
