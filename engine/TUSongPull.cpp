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

// A song whose file can be read no more plays out what was read and ends,
// also where it would repeat: its start is not there to go back to.
bool Repeats(const TUSongTransport& transport)
{
    return transport.repeatMode == 2 && !transport.spent;
}
} // namespace

CTUSongPull::CTUSongPull(CGRVRingBuffer<float>& dry, CGRVRingBuffer<float>& processed, CElastiqueMCIf& stretcher,
                         int latency, CTUPlayerLock& lock)
    : m_dry(dry), m_processed(processed), m_stretcher(stretcher), m_dLatencySeconds(latency / kRate), m_lock(lock),
      m_afInput(2 * kInputFrames, 0.0f), m_afOutput(2 * kRenderFrames, 0.0f), m_stretched(2, kStretchedFrames),
      m_afOther(2 * kInputFrames, 0.0f), m_afHeardShares(kStretchedFrames, 0.0f)
{
    m_apInput[0] = m_afInput.data();
    m_apInput[1] = m_afInput.data() + kInputFrames;
    m_apOther[0] = m_afOther.data();
    m_apOther[1] = m_afOther.data() + kInputFrames;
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
    // Nothing of the old source is left to hear.
    SettleSource(m_fInputTarget);
}

void CTUSongPull::SettleSource(float target)
{
    m_fInputShare = m_fInputTarget = target;
    m_fHeardShare = m_fHeardTarget = target;
    m_iSwitches = 0;
    m_llStretchedWritten = 0;
    m_llStretchedRead = 0;
}

double CTUSongPull::AudibleEnd(const TUSongTransport& transport) const
{
    const double end = transport.abEnabled ? transport.b : transport.length;
    return Repeats(transport) ? end : end + m_dLatencySeconds;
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
            m_dInputTempo = tempo;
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
        const long long before = m_stretcher.GetTimePos();
        m_stretcher.ProcessData(m_apInput, need, m_apOutput);
        const long long after = m_stretcher.GetTimePos();
        const CTUPlayerLock::ScopedLock lock(m_lock);
        if (m_bStretcherReset)
            continue;
        const float* out[2] = { m_apOutput[0], m_apOutput[1] };
        m_stretched.Write(out, frames);
        PlaceSwitches(before, after, frames);
        m_llStretchedWritten += frames;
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
        const int partFrames = std::min(kPartFrames, frames - done);
        m_iPartTaken = 0;
        starved = ProcessPart(transport, qxrBypass, part, partFrames) || starved;
        // The frames taken from the stretched ring come first in the part;
        // the silence after them is heard at the share they ended with.
        const bool kept = done + partFrames <= static_cast<int>(m_afHeardShares.size());
        float* shares = kept ? m_afHeardShares.data() + done : nullptr;
        ShareHeard(shares, m_iPartTaken);
        if (kept)
            std::fill(shares + m_iPartTaken, shares + partFrames, m_fHeardShare);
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

int CTUSongPull::ReadFading(int frames, int landAt, float newTarget, long long input, double tempo)
{
    if (m_fInputShare == m_fInputTarget && landAt >= frames)
        return ReadFrom(m_fInputTarget == 0.0f, 0, frames);
    // Both rings, frame by frame; they hold the same song frames.
    const int n = std::min({ frames, m_dry.GetFill(), m_processed.GetFill() });
    m_dry.Read(m_apInput, n);
    m_processed.Read(m_apOther, n);
    constexpr float kStep = 1.0f / kFadeFrames;
    for (int j = 0; j < n; ++j)
    {
        if (j == landAt)
        {
            m_fInputTarget = newTarget;
            // A full list (switches faster than the stretched lead) loses
            // its oldest: the newest target is the one that stays.
            if (m_iSwitches == kSourceSwitches)
            {
                std::copy(m_aSwitches + 1, m_aSwitches + m_iSwitches, m_aSwitches);
                --m_iSwitches;
            }
            const float heardStep = static_cast<float>(std::clamp(tempo, 0.25, 4.0)) * kStep;
            m_aSwitches[m_iSwitches++] = { input + j, -1, newTarget, heardStep };
        }
        const float s = m_fInputShare < m_fInputTarget ? std::min(m_fInputTarget, m_fInputShare + kStep)
                                                       : std::max(m_fInputTarget, m_fInputShare - kStep);
        m_fInputShare = s;
        for (int c = 0; c < 2; ++c)
        {
            const float dry = m_apInput[c][j];
            const float canceled = m_apOther[c][j];
            m_apInput[c][j] = s == 0.0f ? dry : (s == 1.0f ? canceled : (1.0f - s) * dry + s * canceled);
        }
    }
    if (landAt >= n && landAt < frames)
        SettleSource(newTarget);
    return n;
}

void CTUSongPull::PlaceSwitches(long long from, long long to, int frames)
{
    for (int i = 0; i < m_iSwitches; ++i)
    {
        SourceSwitch& sw = m_aSwitches[i];
        if (sw.heardAt >= 0 || sw.input >= to)
            continue;
        // Within the block in proportion to the input it let out.
        const double part = to > from ? static_cast<double>(sw.input - from) / static_cast<double>(to - from) : 0.0;
        sw.heardAt = m_llStretchedWritten + static_cast<long long>(std::clamp(part, 0.0, 1.0) * frames);
    }
}

void CTUSongPull::ShareHeard(float* shares, int frames)
{
    for (int j = 0; j < frames; ++j)
    {
        const long long at = m_llStretchedRead + j;
        while (m_iSwitches > 0 && m_aSwitches[0].heardAt >= 0 && m_aSwitches[0].heardAt <= at)
        {
            m_fHeardTarget = m_aSwitches[0].target;
            m_fHeardStep = m_aSwitches[0].step;
            std::copy(m_aSwitches + 1, m_aSwitches + m_iSwitches, m_aSwitches);
            --m_iSwitches;
        }
        m_fHeardShare = m_fHeardShare < m_fHeardTarget ? std::min(m_fHeardTarget, m_fHeardShare + m_fHeardStep)
                                                       : std::max(m_fHeardTarget, m_fHeardShare - m_fHeardStep);
        if (shares != nullptr)
            shares[j] = m_fHeardShare;
    }
    m_llStretchedRead += frames;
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
    SettleSource(qxrBypass ? 0.0f : 1.0f);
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
    if (Repeats(transport) && end - start > 0.0)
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
    const long long input = m_llPushed;
    m_llPushed += need;
    const float newTarget = qxrBypass ? 0.0f : 1.0f;
    int landAt = need; // no switch lands in this block
    if (m_bSwitchPending)
    {
        // The stretcher still holds audio from the old source; the new
        // one takes over once that and the canceler's latency are out,
        // fading in from there.
        m_iFramesSinceSwitch += need;
        const int late = m_iFramesSinceSwitch + m_iBacklogAtSwitch - kSwitchFrames;
        if (late > 0)
        {
            landAt = need - std::min(late, need);
            m_bSwitchPending = false;
            m_iFramesSinceSwitch = 0;
            m_iBacklogAtSwitch = 0;
        }
    }
    else if (m_fInputTarget != newTarget)
        landAt = 0; // toggled back after the switch landed: fades back from where it is
    const int read = ReadFading(need, landAt, newTarget, input, m_dInputTempo);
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
        m_iPartTaken = take;
        valid = !Repeats(transport) && restFrames < take ? static_cast<int>(std::max(0.0, restFrames)) : take;
        transport.curTime += PopSegments(take, valid);
    }

    Silence(planes, valid, frames);

    const double span = end - start;
    bool nearEnd = false;
    if (Repeats(transport))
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
        if (Repeats(transport))
        {
            transport.curTime = std::max(0.0, transport.curTime - span);
            transport.pendingSeek = transport.curTime;
        }
        else
            transport.endReached = true;
    }
    return take == 0;
}
