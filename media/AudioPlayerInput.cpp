/*
 * Gives audio sources their default arithmetic between sample frames, seconds and percent, and
 * looks up marker times. Results are worked out on each call from the virtual sample rate, sample
 * count and position, so a reader that supplies those gets the rest. Without an override,
 * ReadAudioData delivers silence and reports no frames.
 */
#include "media/AudioPlayerInput.h"

#include "app/core/DataUtil.h"
#include "app/core/PcmUtil.h"

#include <algorithm>

CAudioPlayerInput::~CAudioPlayerInput() = default;

unsigned CAudioPlayerInput::GetBitRate()
{
    // 44,100 Hz at 16 bits and 2 channels gives 1,411,200 bits per second.
    return GetSampleRate() * GetBitsPerSample() * GetNumChannels();
}

long long CAudioPlayerInput::GetNumSamplesLeft()
{
    return std::max(GetNumSamples() - GetCurSamplePosition(), 0LL);
}

double CAudioPlayerInput::GetTotalTimeSecond()
{
    const unsigned rate = GetSampleRate();
    return rate == 0 ? 0.0 : static_cast<double>(GetNumSamples()) / rate;
}

void CAudioPlayerInput::GetTotalTime(int* hours, int* minutes, float* seconds)
{
    CDataUtil::SecondToTime(GetTotalTimeSecond(), hours, minutes, seconds);
}

double CAudioPlayerInput::GetCurPositionPercent()
{
    const double total = GetTotalTimeSecond();
    return total > 0.0 ? GetCurTimeSecond() / total * 100.0 : 0.0;
}

double CAudioPlayerInput::GetCurTimeSecond()
{
    const unsigned rate = GetSampleRate();
    return rate == 0 ? 0.0 : static_cast<double>(GetCurSamplePosition()) / rate;
}

void CAudioPlayerInput::GetCurTime(int* hours, int* minutes, float* seconds)
{
    CDataUtil::SecondToTime(GetCurTimeSecond(), hours, minutes, seconds);
}

double CAudioPlayerInput::SetCurPositionPercent(double percent)
{
    // 25 percent of 1,000 samples seeks to frame 250. The result is read back afterwards, since
    // the reader may settle on another position.
    SetCurSamplePosition(static_cast<long long>(static_cast<double>(GetNumSamples()) * percent * 0.01));
    return GetCurPositionPercent();
}

double CAudioPlayerInput::SetCurTimeSecond(double seconds)
{
    SetCurSamplePosition(static_cast<long long>(GetSampleRate() * seconds));
    return GetCurTimeSecond();
}

unsigned CAudioPlayerInput::ReadAudioData(float** planes, unsigned frames, unsigned offset)
{
    if (planes != nullptr)
        CPcmUtil::FillSilence(planes, frames, GetNumChannels(), offset);
    return 0;
}

unsigned CAudioPlayerInput::ReadAudioData(int** planes, unsigned frames, unsigned offset)
{
    if (planes != nullptr)
        CPcmUtil::FillSilence(planes, frames, GetNumChannels(), offset);
    return 0;
}

unsigned CAudioPlayerInput::ReadAudioData(unsigned char** planes, unsigned frames, unsigned offset)
{
    // Count and offset come in bits, eight to a byte: 64 bits from offset 16 fill 8 bytes from
    // byte 2.
    if (planes != nullptr)
        CDsdUtil::FillSilence(planes, frames / 8, GetNumChannels(), offset / 8, false);
    return 0;
}

const MarkerList& CAudioPlayerInput::GetMarkers()
{
    static const MarkerList none;
    return none;
}

CAudioRecorderOutput::~CAudioRecorderOutput() = default;

double CMarker::GetMarkerTimeSecond(int index) const
{
    return index >= 0 && index < GetNumMarkers() ? m_afTimes[static_cast<size_t>(index)] : 0.0;
}

// Needs the times in ascending order, as the scan stops at the first one past t. With markers at
// 0, 2.5 and 7 seconds, t = 3 gives index 1.
int CMarker::TimeToMarkerIndex(double t) const
{
    int found = -1;
    for (size_t i = 0; i < m_afTimes.size() && m_afTimes[i] <= t; ++i)
        found = static_cast<int>(i);
    return found;
}
