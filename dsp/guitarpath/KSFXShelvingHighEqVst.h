#pragma once

#include "dsp/framework/TableModule.h"

// The treble emphasis around the effect chain: "EMPHASIS MONO" lifts the treble
// of the mono guitar by 4.5 dB above 3581 Hz before the chain, "DE EMPHASIS"
// lowers the stereo chain output by the same amount at the same corner. With
// opposite gains the second-form shelves are exact inverses, so the pair is
// transparent apart from rounding and the ±1 limits.
//
// CKSFXShelvingHighEqCommon holds what both shelves share: the two parameters
// ("SHEQFc", "SHEQGain") over a descriptor table, the section design and the
// texts. It adds no virtual operation.
class CKSFXShelvingHighEqCommon : public CKSFXTableModule<2>
{
public:
    static constexpr int kNumParams = kMaxParams;

    void Process(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetParameterString(int index, char* text) override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    // No texts of given values: the query leaves the text as it is.
    void GetParameterValueString(int, float, char*) override {}

protected:
    explicit CKSFXShelvingHighEqCommon(audioMasterCallback audioMaster);

    // The rows that answer queries and bound the parameters.
    void SetDescriptors(const SParamDesc* rows)
    {
        m_pParamDesc = rows;
        SetTable(rows, kNumParams, 0);
    }
    // Where the designed b0, b1 and a1 go (words 0, 1 and 4 of the section).
    void SetSection(float* section) { m_pSection = section; }
    // Applies both defaults of the rows through SetParameter.
    void ApplyDefaults();

    // One sample of the section: guard, then limit to [−1, 1].
    static float ShelfSample(float x, float b0, float b1, float a1, float x1, float y1)
    {
        return KSFX::Limit(KSFX::Guard((b0 * x + b1 * x1) + a1 * y1));
    }

    float m_fShelfFc = 0.0f;
    float m_fShelfGain = 0.0f;

private:
    const SParamDesc* m_pParamDesc = nullptr;
    float* m_pSection = nullptr;
};

// "EMPHASIS MONO": 1 in, 1 out, answering from its static table.
class CKSFXShelvingHighEqEmphasisMonoVst : public CKSFXShelvingHighEqCommon
{
public:
    struct SModuleRam
    {
        float afSection[5]; // b0, b1, two reserved words, a1
        float fX1;
        float fY1;
        float afReserved[2];
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SParamDesc sm_amShelvingHighEqEmphasisMonoParamDesc[kNumParams];
    static const SModuleRam sm_mInitRamFxShelvingHighEqEmphasisMono;

    explicit CKSFXShelvingHighEqEmphasisMonoVst(audioMasterCallback audioMaster);
    ~CKSFXShelvingHighEqEmphasisMonoVst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

private:
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
};

// The stereo shelving engine: 2 in, 2 out, one section for both channels,
// answering from a copy of its subclass's two descriptors. Never created alone.
class CKSFXShelvingHighEqVst : public CKSFXShelvingHighEqCommon
{
public:
    struct SModuleRam
    {
        float afSection[5]; // b0, b1, two reserved words, a1
        float fX1L;
        float fY1L;
        float afReserved0[2];
        float fX1R;
        float fY1R;
        float afReserved1[2];
    };
    static constexpr std::size_t kDspRamBytes = kModuleRamOffsetBytes + sizeof(SModuleRam);

    static const SModuleRam sm_mInitRamFxShelvingHighEq;

    ~CKSFXShelvingHighEqVst() override;

    void ProcessReplacing(float** inputs, float** outputs, int frames) override;

    const SModuleRam& ModuleRam() const { return *m_pModuleRam; }

protected:
    explicit CKSFXShelvingHighEqVst(audioMasterCallback audioMaster);
    // Copies a subclass's two descriptors into the engine.
    void CopyDescriptors(const SParamDesc* rows);

private:
    SModuleRam* m_pModuleRam = nullptr;
    const SModuleRam* m_pInitRam = nullptr;
    SParamDesc m_amParamDesc[kNumParams] = {};
};

// "DE EMPHASIS": the engine with −4.5 dB at 3581 Hz.
class CKSFXShelvingHighEqDeEmphasisVst : public CKSFXShelvingHighEqVst
{
public:
    static const SParamDesc sm_amShelvingHighEqDeEmphasisParamDesc[kNumParams];

    explicit CKSFXShelvingHighEqDeEmphasisVst(audioMasterCallback audioMaster);

};
