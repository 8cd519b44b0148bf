#include "engine/TUSongFill.h"

#include "platform/vst/AudioEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kRate = 44100.0;
}

CTUSongFill::CTUSongFill(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, int latency,
                         CTUPlayerLock& lock)
    : m_dry(dry), m_processed(processed), m_iLatency(latency), m_lock(lock),
      m_afDecoded(2 * kBlockFrames, 0.0f), m_afProcessed(2 * kBlockFrames, 0.0f)
{
    m_apDecoded[0] = m_afDecoded.data();
    m_apDecoded[1] = m_afDecoded.data() + kBlockFrames;
    m_apProcessed[0] = m_afProcessed.data();
    m_apProcessed[1] = m_afProcessed.data() + kBlockFrames;
}

void CTUSongFill::Clear(AudioEffect* canceler)
{
    {
        const CTUPlayerLock::ScopedLock lock(m_lock);
        m_dry.Reset();
        m_processed.Reset();
        std::fill(m_afDecoded.begin(), m_afDecoded.end(), 0.0f);
        for (int left = m_iLatency; left > 0;)
        {
            const float* silence[2] = { m_apDecoded[0], m_apDecoded[1] };
            const int written = m_dry.Write(silence, std::min(left, kBlockFrames));
            if (written <= 0)
                break;
            left -= written;
        }
    }
    if (canceler != nullptr)
    {
        canceler->suspend();
        canceler->resume();
    }
    m_iTailFrames = 0;
    m_bInTail = false;
    m_iLeaveOut = 0;
}

double CTUSongFill::GetDecodeTime(CTUSongSource& source) const
{
    return source.GetCurTimeSecond() + m_iTailFrames / kRate;
}

void CTUSongFill::Write(AudioEffect* canceler, int frames)
{
    if (canceler != nullptr)
        canceler->processReplacing(m_apDecoded, m_apProcessed, frames);
    else
        for (int c = 0; c < 2; ++c)
            std::copy_n(m_apDecoded[c], frames, m_apProcessed[c]);
    const float* dry[2] = { m_apDecoded[0], m_apDecoded[1] };
    const float* processed[2] = { m_apProcessed[0], m_apProcessed[1] };
    const CTUPlayerLock::ScopedLock lock(m_lock);
    m_dry.Write(dry, frames);
    m_processed.Write(processed, frames);
    // The dry ring runs the latency ahead: both lose the same frames.
    if (m_iLeaveOut > 0)
    {
        const int left = std::min(m_iLeaveOut, m_processed.GetFill());
        m_dry.Skip(left);
        m_processed.Skip(left);
        m_iLeaveOut -= left;
    }
}

bool CTUSongFill::Fill(CTUSongSource& source, AudioEffect* canceler, TUSongFillRange& range, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const double end = range.abEnabled ? range.b : range.length;
        {
            const CTUPlayerLock::ScopedLock lock(m_lock);
            if (m_dry.GetFill() > kHighWater)
                return true;
        }
        if (!m_bInTail)
        {
            const double t = source.GetCurTimeSecond();
            long long remainingMs = static_cast<long long>(std::trunc(end * 1000.0 - t * 1000.0));
            if (remainingMs == 1)
                remainingMs = 0;
            // Counted in whole frames from there, so no part of a frame is
            // lost to the millisecond rounding.
            const long long remaining =
                remainingMs > 0 ? std::llround(end * kRate) - std::llround(t * kRate) : remainingMs;
            if (remaining > 0)
            {
                const int decoded =
                    source.Decode(m_apDecoded, static_cast<int>(std::min<long long>(remaining, kBlockFrames)));
                if (decoded < 1 && !source.HasEnded())
                    return true; // nothing read this time; the thread tries again
                if (decoded < 1)
                {
                    // A source that failed before gives nothing wherever it
                    // was sought: its song keeps the end its audio had, and
                    // there is nothing to decode.
                    if (range.spent)
                        return false;
                    // The audio ended before its time (a file cut short or
                    // gone): the song ends, or repeats, where it ended; a
                    // file that can be read no more ends there, repeating
                    // or not.
                    range.length = std::min(range.length, t);
                    range.b = std::min(range.b, range.length);
                    range.a = std::min(range.a, range.b);
                    range.shortened = true;
                    range.spent = source.HasFailed();
                    continue;
                }
                Write(canceler, decoded);
                continue;
            }
            if (range.repeatMode == 2 && !range.spent)
            {
                if (remaining < 0)
                    return true;
                source.SetCurTimeSecond(range.abEnabled ? range.a : 0.0);
                continue;
            }
            m_bInTail = true;
        }
        // Past the end only the canceler's tail is left: it is pushed out
        // with silence, so the song's last frames are heard whole.
        const int left = m_iLatency - m_iTailFrames;
        if (left <= 0)
            return false;
        const int frames = std::min(left, kBlockFrames);
        for (int c = 0; c < 2; ++c)
            std::fill_n(m_apDecoded[c], frames, 0.0f);
        Write(canceler, frames);
        m_iTailFrames += frames;
    }
    return true;
}
