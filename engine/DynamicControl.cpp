/*
 * Shapes a file player's blocks in place and measures what comes out. Setters turn decibels, pan
 * positions and seconds into factors, a filter pole and sample counts ahead of time, so the work
 * per block stays small. CDynamicControl runs the stages in a fixed order. The DC filter's memory
 * and the fade's position carry on from block to block, so blocks must arrive in playing order and
 * a jump has to be told through SetCurTimeSecond.
 */
#include "engine/DynamicControl.h"

#include "app/core/DataUtil.h"
#include "app/core/PcmUtil.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kSqrt2 = 1.41421356f;
} // namespace

void CGainControl::SetGaindB(float dB)
{
    m_fGaindB = dB;
    m_fAmplitude = CDataUtil::DBToAmplitude(dB);
}

unsigned CGainControl::Process(float** buffers, unsigned frames)
{
    if (m_fAmplitude != 1.0f)
        CPcmUtil::ChangeAmplitude(buffers, buffers, frames, m_uChannels, m_fAmplitude);
    return frames;
}

void CPanControl::SetPan(float pan)
{
    // NaN, the one value unequal to itself, is treated as the centre, and so is a pan on a chain
    // that is not stereo; GetPan then reports 0.
    if (pan == 0.0f || m_uChannels != 2 || !(pan == pan))
    {
        m_bBypass = true;
        m_fPan = 0.0f;
        m_afGains[0] = m_afGains[1] = 1.0f;
        return;
    }
    m_bBypass = false;
    if (pan <= -1.0f)
    {
        m_fPan = -1.0f;
        m_afGains[0] = kSqrt2;
        m_afGains[1] = 0.0f;
    }
    else if (pan >= 1.0f)
    {
        // Set outright, as the cosine of a rounded right angle is not exactly zero and would leave
        // a trace in the left channel.
        m_fPan = 1.0f;
        m_afGains[0] = 0.0f;
        m_afGains[1] = kSqrt2;
    }
    else
    {
        m_fPan = pan;
        // The angle runs from 0 to a right angle, so the squares of the gains add up to 2. Pan 0.5
        // gives 67.5 degrees and gains of about 0.541 and 1.307.
        const double angle = (1.0 + static_cast<double>(pan)) * kPi / 4.0;
        m_afGains[0] = static_cast<float>(std::sqrt(2.0) * std::cos(angle));
        m_afGains[1] = static_cast<float>(std::sqrt(2.0) * std::sin(angle));
    }
}

unsigned CPanControl::Process(float** buffers, unsigned frames)
{
    if (m_bBypass)
        return frames;
    for (int c = 0; c < 2; ++c)
        CPcmUtil::ChangeAmplitude(buffers + c, buffers + c, frames, 1, m_afGains[c]);
    return frames;
}

void CDcCutFilter::SetSampleRate(unsigned rate)
{
    if (rate == m_uRate)
        return;
    m_uRate = rate;
    Configure();
}

void CDcCutFilter::SetDcCutMode(int mode)
{
    if (mode == m_iMode)
        return;
    m_iMode = mode;
    Configure();
}

void CDcCutFilter::Configure()
{
    // The corner lies near (1 - r) * rate / 2 pi: the first pole gives about 0.9 Hz at 44100 Hz
    // but would give 58 Hz at 2822400 Hz, so high rates take a pole closer to 1.
    const float r = m_iMode == 0 ? 1.0f : m_uRate <= 192000 ? 0.99987f : 0.9999978f;
    for (int c = 0; c < kMaxChannels; ++c)
    {
        m_afR[c] = r;
        m_afX1[c] = 0.0f;
        m_afY1[c] = 0.0f;
    }
}

unsigned CDcCutFilter::Process(float** buffers, unsigned frames)
{
    if (m_iMode == 0)
        return frames;
    constexpr float kAntiDenormal = 1e-18f;
    for (unsigned short c = 0; c < m_uChannels; ++c)
    {
        float* samples = buffers[c];
        if (samples == nullptr)
            continue;
        const float r = m_afR[c];
        float x1 = m_afX1[c];
        float y1 = m_afY1[c];
        for (unsigned j = 0; j < frames; ++j)
        {
            const float x = samples[j];
            // A steady input cancels in x - x1 and the rest decays by r: a constant 1 into a
            // cleared filter gives 1, 0.99987, 0.99974 and so on towards 0.
            float y = r * y1 + x - x1;
            // Adding and subtracting 1e-18 rounds a far smaller y to zero and leaves normal levels
            // alone, so the feedback does not linger in slow denormal numbers. This works only
            // while the compiler keeps both operations.
            const float flush = std::copysign(kAntiDenormal, y);
            y += flush;
            y -= flush;
            samples[j] = y;
            x1 = x;
            y1 = y;
        }
        m_afX1[c] = x1;
        m_afY1[c] = y1;
    }
    return frames;
}

void CFadeControl::SetSampleRate(unsigned rate)
{
    // Rate 0 is refused because lengths are divided by the rate. Position and delay are rescaled
    // to keep their time: sample 44100 at 44100 Hz becomes 88200 at 88200 Hz.
    if (rate == m_uRate || rate == 0)
        return;
    const double scale = static_cast<double>(rate) / static_cast<double>(m_uRate);
    m_llPosition = static_cast<long long>(static_cast<double>(m_llPosition) * scale);
    m_uDelay = static_cast<unsigned>(static_cast<double>(m_uDelay) * scale);
    m_uRate = rate;
    ComputeLengths();
}

void CFadeControl::SetCurTimeSecond(double seconds)
{
    m_llPosition = static_cast<long long>(static_cast<double>(m_uRate) * seconds);
}

void CFadeControl::SetDelayOffsetSecond(double seconds)
{
    m_uDelay = static_cast<unsigned>(std::max(0.0, static_cast<double>(m_uRate) * seconds));
}

void CFadeControl::SetTotalTimeSecond(double seconds)
{
    m_dTotal = seconds;
    ComputeLengths();
}

void CFadeControl::SetFadeInTimeSecond(double seconds)
{
    m_dIn = seconds;
    ComputeLengths();
}

void CFadeControl::SetFadeOutTimeSecond(double seconds)
{
    m_dOut = seconds;
    ComputeLengths();
}

void CFadeControl::SetFadeInType(int type)
{
    m_iInType = type;
    ComputeLengths();
}

void CFadeControl::SetFadeOutType(int type)
{
    m_iOutType = type;
    ComputeLengths();
}

// When the two fades together are longer than the song less one second,
// both shrink by the same number of samples, the least that makes them fit
// (a fade that would go below zero stays at zero and the other takes the
// rest).
void CFadeControl::ComputeLengths()
{
    const double rate = m_uRate;
    m_llTotalLength = static_cast<long long>(std::floor(std::max(0.0, m_dTotal) * rate));
    long long in = m_iInType >= 1 ? static_cast<long long>(std::floor(std::max(0.0, m_dIn) * rate)) : 0;
    long long out = m_iOutType >= 1 ? static_cast<long long>(std::floor(std::max(0.0, m_dOut) * rate)) : 0;
    // At a rate of 1000, a 5 s song with fades of 3 s and 2 s has a room of 4000 and a cut of 500,
    // which leaves 2500 and 1500 samples. While the total time is 0 there is no room and both
    // fades are 0; the requested times are kept, so setting the total later brings them back.
    const long long room = std::max(0LL, m_llTotalLength - static_cast<long long>(m_uRate));
    if (in + out > room)
    {
        long long cut = (in + out - room + 1) / 2;
        // The shorter fade would go below zero, so the longer one must fit alone: 4000 and 200 in
        // a room of 2000 give a cut of 2000, then 2000 and 0.
        if (std::min(in, out) < cut)
            cut = std::max(in, out) - room;
        in = std::max(0LL, in - cut);
        out = std::max(0LL, out - cut);
    }
    m_iInLength = static_cast<int>(std::min<long long>(in, 0x7fffffff));
    m_iOutLength = static_cast<int>(std::min<long long>(out, 0x7fffffff));
    m_dEffectiveIn = m_iInLength / rate;
    m_dEffectiveOut = m_iOutLength / rate;
}

unsigned CFadeControl::Process(float** buffers, unsigned frames)
{
    const long long pos = m_llPosition - static_cast<long long>(m_uDelay);
    // A block is judged by its first sample. The fit leaves at least one second between the fades,
    // so a block of up to a second that starts in the fade-in cannot reach the fade-out.
    if (m_iInLength > 0 && pos < m_iInLength)
        CPcmUtil::FadeIn(buffers, buffers, frames, m_uChannels, static_cast<unsigned>(m_iInLength), pos,
                         m_iInType - 1);
    else if (m_iOutLength > 0)
    {
        // q counts from the start of the fade-out: with 5000 samples in all, a fade of 1500 and a
        // position of 3400 it is -100, and a block of 256 frames reaches the fade.
        const long long q = pos + m_iOutLength - m_llTotalLength;
        if (q + static_cast<long long>(frames) > 0)
            CPcmUtil::FadeOut(buffers, buffers, frames, m_uChannels, static_cast<unsigned>(m_iOutLength), q,
                              m_iOutType - 1);
    }
    m_llPosition += frames;
    return frames;
}

int CFadeControl::GetCurrentFadeStatus() const
{
    const long long pos = m_llPosition - static_cast<long long>(m_uDelay);
    if (m_iInLength > 0 && pos < m_iInLength)
        return pos < 0 ? 0 : 1;
    if (m_iOutLength > 0)
    {
        const long long q = pos + m_iOutLength - m_llTotalLength;
        if (q >= m_iOutLength)
            return 0;
        if (q > 0)
            return 1;
    }
    return 2;
}

// The stages are built from m_uChannels, so it must stay declared before them. The limit matches
// the size of the peak array.
CDynamicControl::CDynamicControl(unsigned short channels)
    : m_uChannels(static_cast<unsigned short>(std::min<int>(channels, kMaxChannels))),
      m_DcCut(m_uChannels),
      m_Gain(m_uChannels),
      m_Pan(m_uChannels),
      m_Fade(m_uChannels),
      m_Phono(m_uChannels)
{
    m_Invert.SetNumChannels(m_uChannels);
}

void CDynamicControl::SetFadeParams(int fadeInType, float fadeInSeconds, int fadeOutType, float fadeOutSeconds)
{
    m_Fade.SetFadeInType(fadeInType);
    m_Fade.SetFadeInTimeSecond(fadeInSeconds);
    m_Fade.SetFadeOutType(fadeOutType);
    m_Fade.SetFadeOutTimeSecond(fadeOutSeconds);
}

void CDynamicControl::GetFadeParams(int* fadeInType, float* fadeInSeconds, int* fadeOutType, float* fadeOutSeconds)
{
    if (fadeInType != nullptr)
        *fadeInType = m_Fade.GetFadeInType();
    if (fadeInSeconds != nullptr)
        *fadeInSeconds = static_cast<float>(m_Fade.GetFadeInTimeSecond());
    if (fadeOutType != nullptr)
        *fadeOutType = m_Fade.GetFadeOutType();
    if (fadeOutSeconds != nullptr)
        *fadeOutSeconds = static_cast<float>(m_Fade.GetFadeOutTimeSecond());
}

void CDynamicControl::SetSampleRate(unsigned rate)
{
    m_DcCut.SetSampleRate(rate);
    m_Phono.SetSampleRate(rate);
    m_Fade.SetSampleRate(rate);
}

int CDynamicControl::GetCurrentSignalStatus()
{
    const int fade = m_Fade.GetCurrentFadeStatus();
    if (fade != 2)
        return fade;
    if (m_Gain.GetGaindB() != 0.0f || m_Pan.GetPan() != 0.0f || m_DcCut.GetDcCutMode() != 0
        || m_Phono.GetPhonoEQType() != 0)
        return 1;
    return 2;
}

unsigned CDynamicControl::Process(float** buffers, unsigned frames)
{
    if (buffers == nullptr)
        return frames;
    m_Invert.Process(buffers, frames);
    m_DcCut.Process(buffers, frames);
    m_Gain.Process(buffers, frames);
    m_Phono.Process(buffers, frames);
    m_Pan.Process(buffers, frames);
    m_Fade.Process(buffers, frames);
    // Peaks are taken after the fades, so the meters show what is handed on. Relaxed order is
    // enough, as a peak guards no other data.
    for (unsigned short c = 0; c < m_uChannels; ++c)
    {
        const float level = CPcmUtil::GetPeakLeveldB(buffers[c], frames);
        if (level > m_afPeaks[c].load(std::memory_order_relaxed))
            m_afPeaks[c].store(level, std::memory_order_relaxed);
    }
    return frames;
}

float CDynamicControl::GetPeakLeveldB(int channel)
{
    if (channel < 0 || channel >= m_uChannels)
        return -200.0f;
    // Reading and resetting in one atomic step keeps a level stored in between from being lost.
    return m_afPeaks[channel].exchange(-200.0f);
}

void CDynamicControl::ResetPeakLeveldB()
{
    for (auto& peak : m_afPeaks)
        peak.store(-200.0f);
}
