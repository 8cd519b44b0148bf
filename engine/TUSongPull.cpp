#include "engine/TUSongPull.h"

#include "platform/stretch/ElastiqueMCIf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kRate = 44100.0;

void Silence(float** planes, int from, int to)
{
    for (int c = 0; c < 2; ++c)
        std::fill(planes[c] + from, planes[c] + to, 0.0f);
}
} // namespace

CTUSongPull::CTUSongPull(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, CElastiqueMCIf& stretcher,
                         int latency)
    : m_dry(dry), m_processed(processed), m_stretcher(stretcher), m_dLatencySeconds(latency / kRate),
      m_afInput(2 * kInputFrames, 0.0f)
{
    m_apInput[0] = m_afInput.data();
    m_apInput[1] = m_afInput.data() + kInputFrames;
}

void CTUSongPull::ResetStretcher()
{
    m_stretcher.Reset();
    m_llPushed = 0;
}

double CTUSongPull::AudibleEnd(const TUSongTransport& transport) const
{
    const double end = transport.abEnabled ? transport.b : transport.length;
    return transport.repeatMode == 2 ? end : end + m_dLatencySeconds;
}

bool CTUSongPull::Process(TUSongTransport& transport, bool qxrBypass, float** planes, int frames)
{
    for (int done = 0; done < frames; done += kPartFrames)
    {
        float* part[2] = { planes[0] + done, planes[1] + done };
        ProcessPart(transport, qxrBypass, part, std::min(kPartFrames, frames - done));
    }
    m_iFramesSinceWake += frames;
    if (m_iFramesSinceWake < kWakeFrames)
        return false;
    m_iFramesSinceWake = 0;
    return true;
}

int CTUSongPull::ReadFrom(bool dry, int offset, int frames)
{
    auto& source = dry ? m_dry : m_processed;
    auto& other = dry ? m_processed : m_dry;
    float* into[2] = { m_apInput[0] + offset, m_apInput[1] + offset };
    const int read = source.Read(into, frames);
    other.Skip(read);
    return read;
}

void CTUSongPull::ProcessPart(TUSongTransport& transport, bool qxrBypass, float** planes, int frames)
{
    if (transport.busy || transport.playingStatus != 2)
    {
        // Stopped, the new state holds at once: there is no audio in flight.
        if (qxrBypass != m_bLastBypass)
            m_bSwitchPending = false;
        m_bLastBypass = qxrBypass;
        Silence(planes, 0, frames);
        return;
    }

    float pitch = transport.pitchEnabled ? transport.pitchRatio : 1.0f;
    const float stretch = transport.tempoEnabled ? transport.stretchFactor : 1.0f;
    const double tempo = transport.tempoEnabled ? transport.tempoRatio : 1.0;
    m_stretcher.SetStretchPitchQFactor(stretch, pitch, false);
    const int need = std::min(m_stretcher.GetFramesNeeded(frames), kInputFrames);

    const double start = transport.abEnabled ? transport.a : 0.0;
    const double end = transport.abEnabled ? transport.b : transport.length;
    const double audibleEnd = AudibleEnd(transport);
    // The time is a sum of many steps: a millionth of a frame of rounding
    // must not cost the song its last frame.
    const double restFrames = std::trunc((audibleEnd - transport.curTime) * kRate + 1.0e-6);
    // Both positions count from the last seek and pass 2^31 in a long loop;
    // their difference, the input the stretcher still holds, is small.
    const long long held = m_llPushed - m_stretcher.GetTimePos();
    const int backlog = static_cast<int>(std::clamp<long long>(held, 0, std::numeric_limits<int>::max()));
    const bool isShort = m_processed.GetFill() < need;

    // Near the end a short ring is forgiven while the stretcher still holds
    // input, or when the ring holds all that is left to hear: the last
    // frames of a song are seldom a whole callback.
    const bool holdsTheRest = restFrames > 0 && m_processed.GetFill() >= restFrames;
    int valid = 0;
    if (!isShort || (restFrames <= kForgivenFrames && (backlog > 0 || holdsTheRest)))
    {
        if (qxrBypass != m_bLastBypass)
        {
            // Toggled back before the switch landed: the old source is right.
            m_bSwitchPending = !m_bSwitchPending;
            m_iFramesSinceSwitch = 0;
            m_iBacklogAtSwitch = backlog;
            m_bLastBypass = qxrBypass;
        }
        m_llPushed += need;
        int read = 0;
        if (!m_bSwitchPending)
            read = ReadFrom(qxrBypass, 0, need);
        else
        {
            // The stretcher still holds audio from the old source; the new
            // one takes over once that and the canceler's latency are out.
            const bool previousIsDry = !qxrBypass;
            m_iFramesSinceSwitch += need;
            const int late = m_iFramesSinceSwitch + m_iBacklogAtSwitch - kSwitchFrames;
            if (late <= 0)
                read = ReadFrom(previousIsDry, 0, need);
            else
            {
                const int fromNew = std::min(late, need);
                read = ReadFrom(previousIsDry, 0, need - fromNew);
                read += ReadFrom(!previousIsDry, read, fromNew);
                m_bSwitchPending = false;
                m_iFramesSinceSwitch = 0;
                m_iBacklogAtSwitch = 0;
            }
        }
        for (int c = 0; c < 2; ++c)
            std::fill(m_apInput[c] + read, m_apInput[c] + need, 0.0f);
        m_stretcher.ProcessData(m_apInput, need, planes);
        valid = transport.repeatMode != 2 && restFrames < frames ? static_cast<int>(std::max(0.0, restFrames))
                                                                 : frames;
    }

    Silence(planes, valid, frames);
    transport.curTime += tempo * valid / kRate;

    const double span = end - start;
    bool nearEnd = false;
    if (transport.repeatMode == 2)
    {
        if (span > 0.0)
            while (transport.curTime >= end)
                transport.curTime -= span;
        nearEnd = transport.curTime >= end - 1.0;
    }
    else
    {
        if (transport.curTime >= audibleEnd - 0.001)
            transport.endReached = true;
        nearEnd = transport.curTime >= audibleEnd - 1.0;
    }

    if (!nearEnd || valid > 0)
    {
        m_iSilentCallbacks = 0;
        return;
    }
    if (++m_iSilentCallbacks <= kSilentCallbacksToEnd)
        return;
    m_iSilentCallbacks = 0;
    if (transport.repeatMode == 2)
    {
        transport.curTime = std::max(0.0, transport.curTime - span);
        transport.pendingSeek = transport.curTime;
    }
    else
        transport.endReached = true;
}
