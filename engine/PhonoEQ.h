#pragma once

#include "app/core/Thread.h"
#include "platform/biquad/BiquadIIRFilterIPP.h"

#include <memory>

// Record-playback equalisation for the file player's dynamics chain: a
// catalogue of time-constant curves, each designed as first-order biquad
// sections and run in double precision on the first two channels.

// One biquad section: y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2.
struct EQCoefficients
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// 0..3 the general shapes (neutral at 0 dB), 4..11 the phono curves, 12 the
// 7,950 µs high-pass.
using eEQBandType = int;
using eEQShelvingType = int;
// 0 off, 1..9 the curves of CPhonoEQControl.
using PhonoEQType = int;

// Designs one band's section.
class CEqualizerCoefficient
{
public:
    CEqualizerCoefficient();
    virtual ~CEqualizerCoefficient() = default;
    virtual void GetCoefficientsDisplay(EQCoefficients* coefficients) const;
    virtual void UpdateCoeffs();

    // Each stores and redesigns only when the value changes.
    void SetSampleRate(double rate);
    void SetBandType(eEQBandType type);

    double GetSampleRate() const noexcept { return m_dSampleRate; }
    eEQBandType GetBandType() const noexcept { return m_eBandType; }
    bool CanBypass() const noexcept { return m_bCanBypass; }
    void GetCoefficients(EQCoefficients* coefficients) const;
    double GetNormalisedAngle() const noexcept { return m_dOmega; }

private:
    void CalculatePhonoEqCoefficients();

    double m_dGaindB = 0.0;
    eEQBandType m_eBandType = 0;
    eEQShelvingType m_eShelvingType = 0;
    double m_dSampleRate = 44100.0;
    double m_dLinearGain = 1.0;
    double m_dFrequency = 1000.0;
    double m_dQ = 1.0;
    bool m_bCanBypass = true;
    EQCoefficients m_Coefficients;
    double m_dOmega = 0.0;
};

// Two cascaded sections in double precision on one channel.
class C2BandEqualizerDoublePrecision
{
public:
    C2BandEqualizerDoublePrecision();
    void SetCoeffs(const EQCoefficients* coefficients, int section);
    void ResetBuffer();
    int Process(float* samples, int frames);

private:
    BiquadIIRFilterIPP m_Filter;
    double m_adSections[2][5]; // b0, b1, b2, -a1, -a2
};

// The equaliser interface of a banded equaliser.
class CEQController
{
public:
    virtual void SetCutoffFrequency(double hz, int band) = 0;
    virtual void SetQ(double q, int band) = 0;
    virtual void SetGaindB(double dB, int band) = 0;
    virtual void SetBandType(eEQBandType type, int band) = 0;
    virtual void SetShelvingType(eEQShelvingType type, int band) = 0;
    virtual double GetGaindB(double hz) = 0;
    virtual double GetGaindB(const void* analysis) = 0;
    virtual ~CEQController() = default;
    virtual void ResetBuffer() = 0;
};

// Two bands mapped onto the sections of one two-section filter: only a band
// that is not neutral holds a section.
class CPhonoEqualizer : public CEQController
{
public:
    CPhonoEqualizer();

    void SetCutoffFrequency(double, int) override {}
    void SetQ(double, int) override {}
    void SetGaindB(double, int) override {}
    void SetBandType(eEQBandType type, int band) override;
    void SetShelvingType(eEQShelvingType, int) override {}
    double GetGaindB(double) override { return 0.0; }
    double GetGaindB(const void*) override { return 0.0; }
    void ResetBuffer() override;

    void SetSampleRate(double rate);
    // One channel in place, while a section is in use.
    int Process(float* samples, int frames);

    bool IsActive() const noexcept { return m_bActive; }
    int GetSectionOfBand(int band) const { return m_aiBandToSection[band & 1]; }
    const CEqualizerCoefficient& GetBand(int band) const { return m_aBands[band & 1]; }

private:
    void UpdateCoeffs(int band, bool resetBuffer);
    void SetCoeffs(int band, int section, bool resetBuffer);

    CEqualizerCoefficient m_aBands[2];
    int m_aiBandToSection[2] { -1, -1 };
    int m_aiSectionToBand[2] { -1, -1 };
    C2BandEqualizerDoublePrecision m_Filter;
    bool m_bActive = false;
    CCriticalSection m_mLock;
};

// The curve catalogue: one equaliser for each of channels 0 and 1.
class CPhonoEQControl
{
public:
    explicit CPhonoEQControl(unsigned short channels);
    virtual ~CPhonoEQControl();

    // Each stores and rebuilds both equalisers only when the value changes.
    void SetPhonoEQType(PhonoEQType type);
    void SetSampleRate(unsigned rate);
    PhonoEQType GetPhonoEQType() const noexcept { return m_iType; }
    unsigned GetSampleRate() const noexcept { return m_uSampleRate; }

    // In place; returns frames.
    unsigned Process(float** buffers, unsigned frames);

    const CPhonoEqualizer* GetEqualizer(int channel) const { return m_apEqualizers[channel & 1].get(); }

private:
    void CalcPhonoEQCoeff();

    std::unique_ptr<CPhonoEqualizer> m_apEqualizers[2];
    unsigned short m_uChannels;
    unsigned m_uSampleRate = 44100;
    PhonoEQType m_iType = 0;
    // A rebuild replaces the pair while the pulling thread may be inside it.
    CCriticalSection m_mLock;
};
