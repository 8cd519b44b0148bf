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
                         int latency, CTUPlayerLock& lock)
    : m_dry(dry), m_processed(processed), m_stretcher(stretcher), m_dLatencySeconds(latency / kRate), m_lock(lock),
      m_afInput(2 * kInputFrames, 0.0f), m_afOutput(2 * kRenderFrames, 0.0f), m_stretched(2, kStretchedFrames)
{
    m_apInput[0] = m_afInput.data();
    m_apInput[1] = m_afInput.data() + kInputFrames;
    m_apOutput[0] = m_afOutput.data();
    m_apOutput[1] = m_afOutput.data() + kRenderFrames;
}

void CTUSongPull::ResetStretcher()
{
    // The stretcher itself is reset by the thread before its next block,
    // outside the lock: starting it runs its first window.
    m_bStretcherReset = true;
    m_llPushed = 0;
    m_stretched.Reset();
    m_iFirstSegment = 0;
    m_iSegments = 0;
    m_dStretchedSeconds = 0.0;
}

double CTUSongPull::AudibleEnd(const TUSongTransport& transport) const
{
    const double end = transport.abEnabled ? transport.b : transport.length;
    return transport.repeatMode == 2 ? end : end + m_dLatencySeconds;
}

void CTUSongPull::PushSegment(int frames, double tempo)
{
    m_dStretchedSeconds += tempo * frames / kRate;
    if (m_iSegments > 0)
    {
        Segment& last = m_aSegments[(m_iFirstSegment + m_iSegments - 1) % kSegments];
        // A full list (many changes within one lead) joins the newest
        // frames to the last segment.
        if (last.tempo == tempo || m_iSegments == kSegments)
        {
            last.frames += frames;
            return;
        }
    }
    m_aSegments[(m_iFirstSegment + m_iSegments) % kSegments] = { frames, tempo };
    ++m_iSegments;
}

double CTUSongPull::PopSegments(int frames, int counted)
{
    double seconds = 0.0;
    double all = 0.0;
    while (frames > 0 && m_iSegments > 0)
    {
        Segment& first = m_aSegments[m_iFirstSegment];
        const int n = std::min(frames, first.frames);
        const int heard = std::min(n, counted);
        seconds += first.tempo * heard / kRate;
        all += first.tempo * n / kRate;
        counted -= heard;
        frames -= n;
        first.frames -= n;
        if (first.frames == 0)
        {
            m_iFirstSegment = (m_iFirstSegment + 1) % kSegments;
            --m_iSegments;
        }
    }
    m_dStretchedSeconds = m_iSegments > 0 ? m_dStretchedSeconds - all : 0.0;
    return seconds;
}

void CTUSongPull::Render(TUSongTransport& transport, bool qxrBypass, int lead)
{
    for (;;)
    {
        int frames = 0;
        float stretch = 1.0f;
        float pitch = 1.0f;
        double tempo = 1.0;
        bool reset = false;
        {
            const CTUPlayerLock::ScopedLock lock(m_lock);
            if (transport.busy)
                return;
            const int target = lead > 0 ? std::min(lead, kStretchedFrames)
                                        : std::min(kStretchedFrames, std::max(kLeadFrames, 2 * m_iLargestCallback));
            const int lack = target - m_stretched.GetFill();
            if (lack <= 0)
                return;
            frames = std::min(lack, kRenderFrames);
            pitch = transport.pitchEnabled ? transport.pitchRatio : 1.0f;
            stretch = transport.tempoEnabled ? transport.stretchFactor : 1.0f;
            tempo = transport.tempoEnabled ? transport.tempoRatio : 1.0;
            reset = m_bStretcherReset;
            m_bStretcherReset = false;
        }
        if (reset)
            m_stretcher.Reset();
        m_stretcher.SetStretchPitchQFactor(stretch, pitch, false);
        const int need = std::min(m_stretcher.GetFramesNeeded(frames), kInputFrames);
        {
            const CTUPlayerLock::ScopedLock lock(m_lock);
            if (m_bStretcherReset)
                continue; // repositioned meanwhile: start over
            if (!TakeInput(transport, qxrBypass, need))
                return; // the thread's fill comes first
        }
        m_stretcher.ProcessData(m_apInput, need, m_apOutput);
        const CTUPlayerLock::ScopedLock lock(m_lock);
        if (m_bStretcherReset)
            continue;
        const float* out[2] = { m_apOutput[0], m_apOutput[1] };
        m_stretched.Write(out, frames);
        PushSegment(frames, tempo);
    }
}

bool CTUSongPull::Process(TUSongTransport& transport, bool qxrBypass, float** planes, int frames)
{
    // The largest recent callback: it follows a smaller device block down
    // within a second or so, and a larger one at once.
    m_iLargestCallback =
        std::min(kStretchedFrames, std::max(frames, m_iLargestCallback - std::max(1, frames / 8)));
    bool starved = false;
    for (int done = 0; done < frames; done += kPartFrames)
    {
        float* part[2] = { planes[0] + done, planes[1] + done };
        starved = ProcessPart(transport, qxrBypass, part, std::min(kPartFrames, frames - done)) || starved;
    }
    m_iFramesSinceWake += frames;
    if (m_iFramesSinceWake < kWakeFrames && !starved)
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

bool CTUSongPull::NoteBypassWhileStill(TUSongTransport& transport, bool qxrBypass)
{
    if (qxrBypass == m_bLastBypass)
        return false;
    // Not playing, the new state holds at once: nothing is in flight but
    // what was taken from the rings ahead, which the thread takes again from
    // the new ring where the song stands.
    m_bLastBypass = qxrBypass;
    m_bSwitchPending = false;
    if (transport.busy || m_llPushed == 0 || transport.pendingSeek >= 0.0)
        return false;
    transport.pendingSeek = transport.curTime;
    transport.reprime = true;
    return true;
}

bool CTUSongPull::TakeInput(TUSongTransport& transport, bool qxrBypass, int need)
{
    if (transport.playingStatus != 2 && NoteBypassWhileStill(transport, qxrBypass))
        return false;
    const double start = transport.abEnabled ? transport.a : 0.0;
    const double end = transport.abEnabled ? transport.b : transport.length;
    // Where the stretched ring reaches in the song: the input is taken
    // from there on.
    double position = transport.curTime + m_dStretchedSeconds;
    if (transport.repeatMode == 2 && end - start > 0.0)
        while (position >= end)
            position -= end - start;
    // The time is a sum of many steps: a millionth of a frame of rounding
    // must not cost the song its last frame.
    const double restFrames = std::trunc((AudibleEnd(transport) - position) * kRate + 1.0e-6);
    // Both positions count from the last seek and pass 2^31 in a long loop;
    // their difference, the input the stretcher still holds, is small.
    const long long held = m_llPushed - m_stretcher.GetTimePos();
    const int backlog = static_cast<int>(std::clamp<long long>(held, 0, std::numeric_limits<int>::max()));
    const bool isShort = m_processed.GetFill() < need;

    // Near the end a short ring is forgiven while the stretcher still holds
    // input, or when the ring holds all that is left to hear: the last
    // frames of a song are seldom a whole block.
    const bool holdsTheRest = restFrames > 0 && m_processed.GetFill() >= restFrames;
    if (isShort && !(restFrames <= kForgivenFrames && (backlog > 0 || holdsTheRest)))
        return false;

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
    return true;
}

bool CTUSongPull::ProcessPart(TUSongTransport& transport, bool qxrBypass, float** planes, int frames)
{
    if (transport.busy || transport.playingStatus != 2)
    {
        const bool wake = NoteBypassWhileStill(transport, qxrBypass);
        Silence(planes, 0, frames);
        return wake;
    }

    const double start = transport.abEnabled ? transport.a : 0.0;
    const double end = transport.abEnabled ? transport.b : transport.length;
    const double audibleEnd = AudibleEnd(transport);
    const double restFrames = std::trunc((audibleEnd - transport.curTime) * kRate + 1.0e-6);

    // A short stretched ring gives silence and leaves the time, unless it
    // holds all that is left to hear.
    const int fill = m_stretched.GetFill();
    const int take = fill >= frames ? frames : (restFrames > 0 && fill >= restFrames ? fill : 0);
    int valid = 0;
    if (take > 0)
    {
        m_stretched.Read(planes, take);
        valid = transport.repeatMode != 2 && restFrames < take ? static_cast<int>(std::max(0.0, restFrames)) : take;
        transport.curTime += PopSegments(take, valid);
    }

    Silence(planes, valid, frames);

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
        m_iSilentCallbacks = 0;
    else if (++m_iSilentCallbacks > kSilentCallbacksToEnd)
    {
        m_iSilentCallbacks = 0;
        if (transport.repeatMode == 2)
        {
            transport.curTime = std::max(0.0, transport.curTime - span);
            transport.pendingSeek = transport.curTime;
        }
        else
            transport.endReached = true;
    }
    return take == 0;
}
