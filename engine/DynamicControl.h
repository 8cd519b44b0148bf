#pragma once

#include "dsp/mixers/InvertControl.h"
#include "engine/PhonoEQ.h"

#include <atomic>
#include <cstdint>

// The settings of a file player's output dynamics, as its owner reaches them.
class CDynamicControlParams
{
public:
    virtual ~CDynamicControlParams() = default;
    virtual void SetGaindB(float dB) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetDcCutMode(int mode) = 0;
    virtual void SetFadeParams(int fadeInType, float fadeInSeconds, int fadeOutType, float fadeOutSeconds) = 0;
    virtual void SetPhonoEQType(int type) = 0;
    virtual void SetInvert(bool invert) = 0;
    virtual float GetGaindB() = 0;
    virtual float GetPan() = 0;
    virtual int GetDcCutMode() = 0;
    virtual void GetFadeParams(int* fadeInType, float* fadeInSeconds, int* fadeOutType, float* fadeOutSeconds) = 0;
    virtual int GetPhonoEQType() = 0;
    virtual bool GetInvert() = 0;
    virtual void SetSampleRate(unsigned rate) = 0;
    // 2 the block passes unchanged, 1 it is processed or fading, 0 silent.
    virtual int GetCurrentSignalStatus() = 0;
};

class CGainControl
{
public:
    explicit CGainControl(unsigned short channels) : m_uChannels(channels) {}
    void SetGaindB(float dB);
    float GetGaindB() const noexcept { return m_fGaindB; }
    float GetAmplitude() const noexcept { return m_fAmplitude; }
    unsigned Process(float** buffers, unsigned frames);

private:
    unsigned short m_uChannels;
    float m_fGaindB = 0.0f;
    float m_fAmplitude = 1.0f;
};

// A constant-power pan: unity at the centre, +3 dB at either end. Only a
// stereo chain pans.
class CPanControl
{
public:
    explicit CPanControl(unsigned short channels) : m_uChannels(channels < 2 ? channels : 2) {}
    void SetPan(float pan);
    float GetPan() const noexcept { return m_fPan; }
    bool IsBypassed() const noexcept { return m_bBypass; }
    float GetGain(int channel) const noexcept { return m_afGains[channel & 1]; }
    unsigned Process(float** buffers, unsigned frames);

private:
    unsigned short m_uChannels;
    float m_fPan = 0.0f;
    bool m_bBypass = true;
    float m_afGains[2] { 1.0f, 1.0f };
};

// A one-pole high-pass near 1 Hz that removes a constant offset.
class CDcCutFilter
{
public:
    static constexpr int kMaxChannels = 4;

    explicit CDcCutFilter(unsigned short channels) : m_uChannels(channels < kMaxChannels ? channels : kMaxChannels) {}
    // Each acts only on a change: picks the pole for the rate and mode and
    // clears the filter's memory.
    void SetSampleRate(unsigned rate);
    void SetDcCutMode(int mode);
    int GetDcCutMode() const noexcept { return m_iMode; }
    float GetPole() const noexcept { return m_afR[0]; }
    unsigned Process(float** buffers, unsigned frames);

private:
    void Configure();

    unsigned short m_uChannels;
    unsigned m_uRate = 44100;
    int m_iMode = 0;
    float m_afR[kMaxChannels] { 1.0f, 1.0f, 1.0f, 1.0f };
    float m_afX1[kMaxChannels] {};
    float m_afY1[kMaxChannels] {};
};

// Fade-in and fade-out against the song's timeline. Types: 0 or below none,
// 1 linear, 2 or above squared. The position counts samples output since it
// was last set; the delay offset (the rate converter's) is subtracted from it.
class CFadeControl
{
public:
    explicit CFadeControl(unsigned short channels) : m_uChannels(channels) {}

    void SetSampleRate(unsigned rate);
    void SetCurTimeSecond(double seconds);
    void SetDelayOffsetSecond(double seconds);
    void SetTotalTimeSecond(double seconds);
    void SetFadeInTimeSecond(double seconds);
    void SetFadeOutTimeSecond(double seconds);
    void SetFadeInType(int type);
    void SetFadeOutType(int type);
    // The times after the fit to the song's length.
    double GetFadeInTimeSecond() const noexcept { return m_dEffectiveIn; }
    double GetFadeOutTimeSecond() const noexcept { return m_dEffectiveOut; }
    int GetFadeInType() const noexcept { return m_iInType; }
    int GetFadeOutType() const noexcept { return m_iOutType; }
    int GetFadeInLength() const noexcept { return m_iInLength; }
    int GetFadeOutLength() const noexcept { return m_iOutLength; }
    long long GetPosition() const noexcept { return m_llPosition; }
    unsigned GetDelayOffset() const noexcept { return m_uDelay; }

    unsigned Process(float** buffers, unsigned frames);
    // 0 silent, 1 fading, 2 full level.
    int GetCurrentFadeStatus() const;

private:
    void ComputeLengths();

    unsigned short m_uChannels;
    unsigned m_uRate = 44100;
    long long m_llPosition = 0;
    unsigned m_uDelay = 0;
    double m_dTotal = 0.0;
    double m_dIn = 0.0;
    double m_dOut = 0.0;
    double m_dEffectiveIn = 0.0;
    double m_dEffectiveOut = 0.0;
    long long m_llTotalLength = 0;
    int m_iInLength = 0;
    int m_iOutLength = 0;
    int m_iInType = 0;
    int m_iOutType = 0;
};

// The chain a file player runs over every block it hands out: inversion, DC
// cut, gain, phono equaliser, pan and fades, then a peak per channel. Every
// setting starts neutral; a setter writes plain fields and takes effect at
// the next block. Process allocates nothing.
class CDynamicControl : public CDynamicControlParams
{
public:
    static constexpr int kMaxChannels = 4;

    explicit CDynamicControl(unsigned short channels);

    void SetGaindB(float dB) override { m_Gain.SetGaindB(dB); }
    void SetPan(float pan) override { m_Pan.SetPan(pan); }
    void SetDcCutMode(int mode) override { m_DcCut.SetDcCutMode(mode); }
    void SetFadeParams(int fadeInType, float fadeInSeconds, int fadeOutType, float fadeOutSeconds) override;
    void SetPhonoEQType(int type) override { m_Phono.SetPhonoEQType(type); }
    void SetInvert(bool invert) override { m_Invert.SetEnable(invert); }
    float GetGaindB() override { return m_Gain.GetGaindB(); }
    float GetPan() override { return m_Pan.GetPan(); }
    int GetDcCutMode() override { return m_DcCut.GetDcCutMode(); }
    void GetFadeParams(int* fadeInType, float* fadeInSeconds, int* fadeOutType, float* fadeOutSeconds) override;
    int GetPhonoEQType() override { return m_Phono.GetPhonoEQType(); }
    bool GetInvert() override { return m_Invert.IsEnabled(); }
    void SetSampleRate(unsigned rate) override;
    int GetCurrentSignalStatus() override;

    void SetDelayOffsetSeconds(double seconds) { m_Fade.SetDelayOffsetSecond(seconds); }
    void SetTotalTimeSecond(double seconds) { m_Fade.SetTotalTimeSecond(seconds); }
    void SetCurTimeSecond(double seconds) { m_Fade.SetCurTimeSecond(seconds); }

    unsigned Process(float** buffers, unsigned frames);
    // The loudest block's level since the last read, then -200 again; -200
    // for a channel the chain does not have.
    float GetPeakLeveldB(int channel);
    void ResetPeakLeveldB();

    unsigned short GetNumChannels() const noexcept { return m_uChannels; }
    const CFadeControl& GetFade() const noexcept { return m_Fade; }
    const CDcCutFilter& GetDcCut() const noexcept { return m_DcCut; }
    const CPanControl& GetPanControl() const noexcept { return m_Pan; }
    const CPhonoEQControl& GetPhono() const noexcept { return m_Phono; }

private:
    unsigned short m_uChannels;
    CDcCutFilter m_DcCut;
    CGainControl m_Gain;
    CPanControl m_Pan;
    CFadeControl m_Fade;
    CPhonoEQControl m_Phono;
    CInvertControl m_Invert;
    // Read and reset from the meters' thread.
    std::atomic<float> m_afPeaks[kMaxChannels] { -200.0f, -200.0f, -200.0f, -200.0f };
};
