#pragma once

#include "media/MetadataTag.h"

#include <vector>

// Marker positions: sample frames from the start of a source.
using MarkerList = std::vector<unsigned long long>;

// The audio source every file reader and the CD reader offer the players.
// Positions and counts are sample frames (signed 64-bit), times seconds.
//
// ReadAudioData writes frames samples into each of the GetNumChannels planes
// from index offset, advances by the frames delivered and returns their
// count; when fewer are available the rest of the block is silence. Integer
// planes carry samples left-justified in 32 bits, float planes the same
// scaled by 2^-31.
class CAudioPlayerInput
{
public:
    CAudioPlayerInput() = default;
    virtual ~CAudioPlayerInput();

    CAudioPlayerInput(const CAudioPlayerInput&) = delete;
    CAudioPlayerInput& operator=(const CAudioPlayerInput&) = delete;

    virtual unsigned GetSampleRate() = 0;
    virtual unsigned short GetBitsPerSample() = 0;
    virtual unsigned short GetNumChannels() = 0;
    // Bits per second of the decoded stream unless the format says otherwise.
    virtual unsigned GetBitRate();
    virtual bool IsLossless() { return true; }
    virtual bool IsCompressed() { return false; }
    virtual bool IsVBR() { return false; }
    virtual bool IsFloatingPoint() { return false; }
    virtual long long GetNumSamples() = 0;
    virtual long long GetNumSamplesLeft();
    virtual long long GetCurSamplePosition() = 0;
    virtual long long SetCurSamplePosition(long long position) = 0;
    virtual double GetTotalTimeSecond();
    virtual void GetTotalTime(int* hours, int* minutes, float* seconds);
    virtual double GetCurPositionPercent();
    virtual double GetCurTimeSecond();
    virtual void GetCurTime(int* hours, int* minutes, float* seconds);
    virtual double SetCurPositionPercent(double percent);
    virtual double SetCurTimeSecond(double seconds);
    virtual int GetCurTrackIndex() { return 0; }
    virtual int SetCurTrackIndex(int) { return 0; }
    virtual int GetNumTrack() { return 1; }
    virtual int IncrementCurTrackIndex() { return 0; }
    virtual double GetTrackTotalTimeSecond(int) { return GetTotalTimeSecond(); }
    virtual double SetTrackCurTimeSecond(int, double seconds) { return SetCurTimeSecond(seconds); }
    virtual unsigned ReadAudioData(float** planes, unsigned frames, unsigned offset);
    virtual unsigned ReadAudioData(int** planes, unsigned frames, unsigned offset);
    // One-bit stream planes, offsets and counts in bits.
    virtual unsigned ReadAudioData(unsigned char** planes, unsigned frames, unsigned offset);
    virtual const MarkerList& GetMarkers();
    virtual MetadataTag* GetMetadataTagPtr() { return &m_MetadataTag; }
    virtual bool AudioDataReadErrorOccured() { return false; }
    virtual bool IsProcessingInternally() { return false; }
    virtual void GiveInternalProcessPriority() {}
    virtual double GetInternalProcessPercent() { return 0.0; }
    virtual bool IsOnSlowDrive() { return false; }
    virtual double GetPlayerMinBufferSizeSecond() { return 0.0; }
    virtual void Reload() {}
    virtual bool NeedsReloadWhenAudioDeviceSampleRateChanged() { return false; }

    // Set by the reader factory before opening: the PCM readers then open the
    // audio only and leave the record and the markers empty.
    bool m_bSkipMetadata = false;

protected:
    MetadataTag m_MetadataTag;
};

// The audio sink every file writer offers the recorders and converters.
class CAudioRecorderOutput
{
public:
    CAudioRecorderOutput() = default;
    virtual ~CAudioRecorderOutput();

    CAudioRecorderOutput(const CAudioRecorderOutput&) = delete;
    CAudioRecorderOutput& operator=(const CAudioRecorderOutput&) = delete;

    virtual void RemoveFile() = 0;
    virtual unsigned GetSampleRate() = 0;
    virtual unsigned short GetNumChannels() = 0;
    virtual unsigned short GetBitsPerSample() = 0;
    virtual bool IsFloatingPoint() { return false; }
    virtual bool CanDoGapless() { return true; }
    virtual unsigned WriteAudioData(float**, unsigned) { return 0; }
    virtual unsigned WriteAudioData(int**, unsigned) { return 0; }
    virtual unsigned WriteAudioData(unsigned char**, unsigned) { return 0; }
    virtual void SetMarkers(const MarkerList& markers) { m_aMarkers = markers; }
    // Filled before the file is closed.
    virtual MetadataTag* GetMetadataTagPtr() { return &m_MetadataTag; }
    virtual void SetMetaDataFixed() {}

protected:
    MarkerList m_aMarkers;
    MetadataTag m_MetadataTag;
};

// The marker times (seconds) the file player keeps.
class CMarker
{
public:
    CMarker() = default;
    explicit CMarker(std::vector<double> times) : m_afTimes(std::move(times)) {}
    virtual ~CMarker() = default;

    int GetNumMarkers() const { return static_cast<int>(m_afTimes.size()); }
    // 0 for an index outside the list.
    double GetMarkerTimeSecond(int index) const;
    // The last marker at or before t; -1 before the first or without markers.
    int TimeToMarkerIndex(double t) const;
    void SetMarkerTimes(std::vector<double> times) { m_afTimes = std::move(times); }

private:
    std::vector<double> m_afTimes;
};
