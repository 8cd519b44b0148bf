#pragma once

#include "dsp/framework/TableModule.h"

#include <array>
#include <cstdint>

// The reverb record inside the DSP RAM, in RAM order. Every field is one 32-bit
// word; the message thread writes the targets, the audio thread everything else.
struct SReverbRam
{
    // Taps and write values, in this order.
    enum Line
    {
        kPreDelay,
        kDiffuser1,
        kDiffuser2,
        kLeftA,
        kLeftB,
        kLeftDelay,
        kRightA,
        kRightB,
        kRightDelay,
        kNumLines
    };

    std::int32_t aiTankDelayMask[4]; // lane 0 left, lane 1 right
    std::int32_t aiPreDelayMask[4];  // lane 0
    std::int32_t aiAllPassMask[4];   // lane 0 writes, diffuser and left-A reads; 1 to 3 the other reads
    float fInputGain;                // k of the input filter
    float fInputDamping;             // q
    float fInputFrequency;           // f
    float fInputBand;                // s1
    float fInputLow;                 // s2, the filter's output
    float fLowCutTarget;             // h, the low-cut pole
    float fHighCutTarget;            // hd, the high-cut coefficient
    float afLowCut[2];               // left, right
    float afHighCut[2];              // left, right
    float afAllPassCoef[4];          // c1 diffuser 1, c2 diffuser 2, c3 all-pass A, c4 all-pass B
    std::int32_t aiDiffuserLength[2];
    std::int32_t aiTankAllPassLength[4]; // left A, left B, right A, right B
    std::int32_t aiTankDelayLength[2];   // left, right
    float fMixTarget;
    float fInputTarget;
    float afTap[kNumLines];   // read at the end of a frame for the next one
    float afWrite[kNumLines]; // stored at the start of the next frame
    float afAllPassARegister[2];
    float fDecayTarget;
    float fInputSmooth;
    std::int32_t aiRegionDistance[3]; // bytes: pre-delay → diffusers → tank all-passes → tank delays
    std::uint32_t uWriteIndex;        // wraps at 32 bits
    std::int32_t iPreDelayLength;     // frames
    float fDecaySmooth;
    float fLowCutSmooth;
    float fHighCutSmooth;
    float fMixSmooth;
    float afDiffuserRegister[2];
};

// What a reverb model fixes: everything else is the engine's.
struct SReverbModel
{
    const char* pszName;
    VstInt32 iUniqueId;
    const SReverbRam* pInitRam;
    const SParamDesc* pParamDesc; // six rows
    // Diffuser 1, diffuser 2, left A, left B, right A, right B, left delay, right delay (frames).
    std::int32_t aiLineLength[8];
    float fDecayMin; // decay gain at TIME 0
    float fDecayMax; // decay gain at TIME 90
    float fLowCorner; // Hz of the low cut at LO DAMP 0
};

// The stereo figure-of-eight reverb behind the eleven standard reverb models.
// The two inputs are summed, pre-delayed, band-limited and diffused, then feed two
// cross-coupled tank halves (decay gain, high cut, low cut and two all-passes into
// a long delay each); the wet signal is added to the full dry input. Arithmetic
// imitates a fixed-point signal processor: nearly every value is saturated to
// [−1, 1] and flushed, and all nine delay lines share one write index.
class CKSFXRvbReverbVst : public CKSFXTableModule<6>
{
public:
    enum Parameter
    {
        kTime,
        kLoDamp,
        kHiDamp,
        kPreDelay,
        kMix,
        kInput,
        kNumParams
    };
    static_assert(kNumParams == kMaxParams, "the base holds the six values");
    static constexpr int kNumUserParams = 5;
    static constexpr int kUniqueId = 0x6568706C;
    static constexpr float kHighCorner = 1000.0f; // Hz of the low cut at LO DAMP 100

    // Delay memory regions in words (frames × lanes) and their frame masks.
    static constexpr int kPreDelayFrames = 8192;
    static constexpr int kDiffuserFrames = 8192;
    static constexpr int kTankAllPassFrames = 8192;
    static constexpr int kTankDelayFrames = 32768;
    static constexpr int kDelayMemoryWords = kPreDelayFrames + 2 * kDiffuserFrames + 4 * kTankAllPassFrames + 2 * kTankDelayFrames;

    using ParamTable = std::array<SParamDesc, kNumParams>;
    // The six rows every model shares, with the model's defaults.
    static ParamTable MakeParamDesc(float time, float loDamp, float hiDamp, float preDelay, float mix);
    // A model's initial record: every model's values but the input filter coefficient and the four all-pass coefficients.
    static SReverbRam MakeInitRam(float frequency, float c1, float c2, float c3, float c4);

    ~CKSFXRvbReverbVst() override;

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void ClearDspRam() override;
    void SetSampleRate(float rate) override;
    int GetUniqueId() override;
    virtual void UpdateLoDamp(float lowCorner, float highCorner, int when);
    virtual void InitializeReverbCommonRam();

    // Targets from the stored regulated values, written at event time when.
    void UpdateHiDamp(int when);
    void UpdatePreDelay(int when);
    void UpdateMix(int when);
    void UpdateInputLevel(int when);

    // What tests and benchmarks look at.
    const SReverbRam& ReverbRam() const { return *m_pReverbRam; }
    const float* DelayMemory() const { return m_pDelayMemory; }

protected:
    // Builds the engine and the model: the model's image, descriptors and defaults, then the line lengths.
    CKSFXRvbReverbVst(audioMasterCallback audioMaster, const SReverbModel& model);

    // The model's TIME law on the stored regulated TIME.
    void UpdateDecayGain(int when);
    // Stores value, clamped to the row's range and truncated, as parameter index; returns it.
    // SetParameterFromGui then applies the law of what the index drives.
    int StoreParameter(int index, float value);
    // Copies the model's six descriptors into the descriptor table.
    void CopyModelParamDesc();
    // The value text: TIME as value × 0.1 + 1, PRE DELAY as whole milliseconds, the others × 0.1.
    void FormatValue(int index, int value, bool current, char* text) override;

    const SReverbModel& m_model;
    SReverbRam* m_pReverbRam = nullptr;
    float* m_pDelayMemory = nullptr;
    // Regulated values, 0 to 1.
    float m_fHiDamp = 0.0f;
    float m_fLoDamp = 0.0f;
    float m_fInput = 0.0f;
    float m_fMix = 0.0f;
    float m_fTime = 0.0f;
    int m_iPreDelayMs = 0;
    SParamDesc m_amParamDesc[kNumParams] = {};
    // What each parameter index drives: the reverb models' order, or a module's own.
    static const Parameter sm_aeReverbOrder[kNumParams];
    const Parameter* m_pParameterOrder = sm_aeReverbOrder;
};
