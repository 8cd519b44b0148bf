#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Sample-rate conversion: windowed-sinc low-pass designers with a Kaiser
// window, a polyphase interpolator that blends two neighbouring phases, a
// linear-phase decimator, and a converter that picks both stages from a pair
// of rates. Audio is planar (one float pointer per channel); every class
// keeps at most kMaxChannels channels. Designers keep no audio; filters
// allocate when they are configured and never while they process.

inline constexpr unsigned kFsMaxChannels = 8;

// The converters' low-pass cut-off for a conversion from or to rate: 22,000
// Hz, or below 44,100 Hz the same share of that rate, so that a slow rate's
// images and aliases stay out of its band (22,000 Hz lies above its half
// rate).
int FsBandCutoff(double rate);

// The Kaiser window. Coefficients are computed on demand.
class CKaiserWindowCoeffs
{
public:
    CKaiserWindowCoeffs();
    virtual ~CKaiserWindowCoeffs() = default;

    virtual void SetFilterLength(int length);
    // The window value at index (0 at or past the length).
    virtual double GetFilterCoeff(int index) const;

    void SetSideLobeAttenuation(double dB);
    // The number of terms of the Bessel series; below 1 the series is 1.
    void SetBesselFunctionLength(int terms);

    int GetFilterLength() const noexcept { return m_iLength; }
    double GetBeta() const noexcept { return m_dBeta; }
    double GetNormaliser() const noexcept { return m_dNormaliser; }

protected:
    double Window(int index) const;

private:
    double BesselI0(double x) const;
    void UpdateNormaliser();

    int m_iLength = 48;
    double m_dCentre = 23.5;
    double m_dInverseSpan = 1.0 / 47.0;
    double m_dBeta = 7.85726;   // the value for 80 dB
    double m_dAttenuation = 80.0;
    int m_iBesselTerms = 15;
    double m_dNormaliser = 0.0026726208188201732; // 1 / I0(beta)
};

// A windowed-sinc low-pass.
class CFirLpfCoeffs : public CKaiserWindowCoeffs
{
public:
    CFirLpfCoeffs();

    double GetFilterCoeff(int index) const override;
    virtual void SetSampleRate(int rate);
    // The group delay in input samples.
    virtual int GetDelayOffsetInputSamples() const;

    void SetCutoffFreq(int hz);
    void SetGain(double dB);

    int GetSampleRate() const noexcept { return m_iRate; }

private:
    void UpdateRatios();

    int m_iRate = 2822400;
    int m_iCutoff = 158000;
    double m_dGain = 1.0;
    double m_dNormCutoff = 0.0;  // 2 fc / fs
    double m_dOmega = 0.0;       // 2 pi fc / fs
};

// The low-pass of an interpolator that runs at R times the base rate: the
// coefficients are scaled by R to make up for the zeros between inputs.
class COversamplingFilterCoeffs : public CFirLpfCoeffs
{
public:
    double GetFilterCoeff(int index) const override;
    void SetSampleRate(int rate) override;
    int GetDelayOffsetInputSamples() const override;

    void SetOversamplingRate(int rate);

private:
    int m_iOversampling = 1;
    int m_iBaseRate = 44100;
};

class CFirLpfBase
{
public:
    virtual ~CFirLpfBase() = default;

    virtual int GetOversamplingRate() const { return 1; }
    virtual int GetDecimationRate() const { return 1; }
    virtual void Reset() = 0;
    // Consumes every input frame; returns the output frames per channel.
    virtual int Process(float** in, float** out, int frames) = 0;
    virtual void SetFilterCoeffs(int length, int sampleRate, int cutoffHz, double gaindB);

    void SetSideLobeAttenuation(double dB);
    void SetBesselFunctionLength(int terms);
    int GetDelayOffsetInputSamples() const;

protected:
    explicit CFirLpfBase(std::unique_ptr<CFirLpfCoeffs> designer);

    std::unique_ptr<CFirLpfCoeffs> m_pDesigner;
};

// A linear-phase FIR decimator by D with an odd length of at most 505.
class CDecimationFilter : public CFirLpfBase
{
public:
    static constexpr int kHistory = 512;
    static constexpr int kMaxLength = 505;

    explicit CDecimationFilter(unsigned channels);

    int GetDecimationRate() const override { return m_iDecimation; }
    void Reset() override;
    // The output may be written over the input arrays.
    int Process(float** in, float** out, int frames) override;
    void SetFilterCoeffs(int length, int sampleRate, int cutoffHz, int decimation, double gaindB);

    int GetEffectiveLength() const noexcept { return m_iLength; }
    float GetCoeff(int index) const { return m_afCoeffs[static_cast<std::size_t>(index)]; }

private:
    using CFirLpfBase::SetFilterCoeffs;

    float m_afCoeffs[kHistory] {};
    std::vector<float> m_afHistory; // kHistory per channel
    unsigned m_uChannels;
    unsigned m_uWrite = 0;
    unsigned m_uOutput = 0; // the history slot of the next output's input sample
    int m_iLength = 1;
    int m_iDecimation = 0;
};

// The polyphase layout shared by the interpolators: R + 1 phase arrays of T
// taps, phase R being phase 0 one input sample on.
class CFscBase : public CFirLpfBase
{
public:
    static constexpr int kHistory = 1024;
    static constexpr int kMaxOversampling = 511;

    int GetOversamplingRate() const override { return static_cast<int>(m_uOversampling); }
    void Reset() override;
    // False, with nothing changed, for a length whose phases would not fit
    // the history or a rate that is not positive.
    virtual bool SetFilterCoeffs(int length, int sampleRate, int cutoffHz, int oversampling, int decimation,
                                 double gaindB);
    using CFirLpfBase::SetFilterCoeffs;

    unsigned GetTapsPerPhase() const noexcept { return m_uTaps; }
    int GetNumPhaseArrays() const noexcept { return m_uTaps == 0 ? 0 : static_cast<int>(m_uOversampling) + 1; }
    const float* GetPhase(int phase) const { return m_afPhases.data() + static_cast<std::size_t>(phase) * m_uTaps; }

protected:
    explicit CFscBase(unsigned channels);

    std::vector<float> m_afPhases;  // (R + 1) * T, phase-major
    std::vector<float> m_afHistory; // kHistory per channel
    unsigned m_uChannels;
    unsigned m_uWrite = 0;
    std::uint64_t m_uPosition = 0; // P, in oversampled samples with 14 fraction bits
    float m_fFraction = 0.0f;      // F
    unsigned m_uTaps = 0;
    unsigned m_uOversampling = 1;
    std::uint64_t m_uStepInteger = 1;
    float m_fStepFraction = 0.0f;
};

// Rate conversion by polyphase interpolation: each output blends the two
// phases around its position, with 14 bits of position between phases.
class CFsCwInterpolation : public CFscBase
{
public:
    static constexpr int kFractionBits = 14;
    static constexpr unsigned kFractionMask = (1u << kFractionBits) - 1u;

    explicit CFsCwInterpolation(unsigned channels);

    int Process(float** in, float** out, int frames) override;
    // False, with nothing changed, when the rates are not positive, the step
    // would be below one position unit, or the phases would not fit.
    bool SetFilterCoeffs(int length, int inputRate, float outputRate, int cutoffHz, int oversampling,
                         double gaindB);

    std::uint64_t GetStepInteger() const noexcept { return m_uStepInteger; }
    float GetStepFraction() const noexcept { return m_fStepFraction; }

private:
    using CFscBase::SetFilterCoeffs;
};

// A converter from any input rate to an output rate: a decimator for rates
// of 2,822,400 Hz and above, then an interpolator where the rates still
// differ.
class CRealTimeFsConverterPcmOutput
{
public:
    explicit CRealTimeFsConverterPcmOutput(int channels);

    // False, keeping the filters and their history, when both rates are
    // already the ones set.
    bool SetSampleRates(unsigned inputRate, unsigned outputRate);
    bool IsProcessRequired() const noexcept { return m_uInputRate != m_uOutputRate; }
    // With both stages the decimator works in place on the input arrays.
    int Process(float** in, float** out, int frames);
    void Reset();
    double GetDelayOffsetSeconds() const;

    bool IsDecimationActive() const noexcept { return m_bDecimation; }
    bool IsInterpolationActive() const noexcept { return m_bInterpolation; }
    const CDecimationFilter& GetDecimator() const noexcept { return m_decimator; }
    const CFsCwInterpolation& GetInterpolator() const noexcept { return m_interpolator; }

private:
    void RecalculateFilterCoeffs();

    CDecimationFilter m_decimator;
    CFsCwInterpolation m_interpolator;
    bool m_bInterpolation = false;
    bool m_bDecimation = false;
    unsigned m_uInputRate = 44100;
    unsigned m_uOutputRate = 44100;
    int m_iChannels;
};
