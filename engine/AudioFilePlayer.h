#pragma once

#include "app/core/Thread.h"
#include "engine/DynamicControl.h"
#include "engine/FsConverters.h"
#include "engine/PcmBuffers.h"
#include "foundation/GRVListenerOwner.h"
#include "media/AudioPlayerInput.h"

#include <atomic>

class CAudioFileTransport;

// Told when a transport stops by itself (end of file, end of a preview) and
// when reading failed and the source was dropped. Called on the thread that
// noticed.
class CAudioFileTransportListener
{
public:
    virtual ~CAudioFileTransportListener() = default;
    virtual void OnAudioFileTransportStopped(CAudioFileTransport*) {}
    virtual void OnAudioFileTransportReadFailed(CAudioFileTransport*) {}
};

// A transport over one audio source. States: 0 stopped or paused, 1
// playing, 4 fast forward, 5 rewind (both cueing), 6 play-from preview,
// 7 play-to preview.
class CAudioFileTransport : public CGRVListenerOwner<CAudioFileTransportListener>
{
public:
    enum State
    {
        kStopped = 0,
        kPlaying = 1,
        kFastForward = 4,
        kRewind = 5,
        kPlayFrom = 6,
        kPlayTo = 7
    };

    ~CAudioFileTransport() override = default;
    virtual unsigned Process(float** in, float** out, unsigned frames) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void FastForward() {}
    virtual void Rewind() {}
    virtual void PlayFrom() {}
    virtual void PlayTo() {}
    virtual double SetCurTimeSecond(double) { return GetCurTimeSecond(); }
    virtual double SetCurPositionPercent(double) { return GetCurPositionPercent(); }
    virtual void SetContinuousPlayback(bool) {}
    virtual bool IsPlaying() { return m_iState != 0 && m_iState != 2; }
    virtual bool IsStopped() { return m_iState == 0 && !(GetCurTimeSecond() > 0.0); }
    virtual bool IsPlayingFrom() { return m_iState == kPlayFrom; }
    virtual void GetPeakLeveldB(float* levels) = 0;
    virtual bool IsClippedInternally(int) { return false; }
    virtual double GetCurTimeSecond() = 0;
    virtual double GetCurPositionPercent() = 0;
    virtual double GetBufferFilledPercent() = 0;
    virtual bool GetContinuousPlayback() { return false; }
    virtual bool WantsNextSong() { return false; }
    virtual bool WantsPreviousSong() { return false; }
    virtual bool CanEjectCurrentSong() { return true; }
    virtual CMarker* GetMarkerPtr() = 0;
    virtual bool JumpToMarker(int) { return false; }
    virtual bool JumpToNextMarker() { return false; }
    virtual bool JumpToPreviousMarker() { return false; }
    virtual int GetCurrentMarkerIndex() { return 0; }
    virtual CDynamicControlParams* GetDynamicControlParamsPtr() { return nullptr; }

    int GetState() const noexcept { return m_iState.load(); }
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mNotifyLock; }

protected:
    void NotifyStopped();
    void NotifyReadFailed();

    std::atomic<int> m_iState { kStopped };

private:
    juce::CriticalSection m_mNotifyLock;
};

// The transport, time base and block dispatch of a streaming file player.
class CAudioFilePlayerBase : public CThread, public CAudioFileTransport
{
public:
    ~CAudioFilePlayerBase() override;

    void Run() override = 0;
    void StartThread(int priority) override;
    // The source is not owned; the player forgets it when another is set,
    // when it is ejected and after a read error.
    virtual void SetPlayerInput(CAudioPlayerInput* source);
    virtual void EjectInputFile();
    virtual float SetOutputSampleRate(float rate);

    void Play() override;
    void Pause() override;
    void Stop() override;
    void FastForward() override;
    void Rewind() override;
    void PlayFrom() override;
    void PlayTo() override;
    double SetCurTimeSecond(double seconds) override = 0;
    double SetCurPositionPercent(double percent) override;
    void SetContinuousPlayback(bool continuous) override { m_bContinuous.store(continuous); }
    CDynamicControlParams* GetDynamicControlParamsPtr() override { return &m_Dynamics; }
    double GetCurTimeSecond() override;
    double GetCurPositionPercent() override;
    void GetPeakLeveldB(float* levels) override;
    double GetBufferFilledPercent() override = 0;
    bool GetContinuousPlayback() override { return m_bContinuous.load(); }
    bool WantsNextSong() override;
    bool WantsPreviousSong() override;
    virtual bool IsBusy();
    CMarker* GetMarkerPtr() override { return &m_Markers; }
    bool JumpToMarker(int index) override;
    bool JumpToNextMarker() override;
    bool JumpToPreviousMarker() override;
    int GetCurrentMarkerIndex() override;
    // Writes frames frames of planar output (in is ignored); returns the
    // frames taken from the ring, 0 while silent.
    unsigned Process(float** in, float** out, unsigned frames) override;

    CDynamicControl& GetDynamics() noexcept { return m_Dynamics; }
    unsigned short GetNumChannels() const noexcept { return m_uChannels; }
    float GetOutputSampleRate() const noexcept { return m_fOutputRate; }
    int GetSourceSampleRate() const noexcept { return m_iSourceRate; }
    bool IsHeld() const noexcept { return m_bHold.load(); }
    bool HasSource() const noexcept { return m_pSource.load() != nullptr; }
    // The source has been played to its end, or to where it could no
    // longer be read.
    bool HasPlayedToTheEnd() { return ReachedEndOfAudioFile(); }
    bool HasReadFailed() const noexcept { return m_bReadFailed.load(); }

protected:
    explicit CAudioFilePlayerBase(unsigned short channels);

    virtual unsigned ProcessPlay(float** out, unsigned frames) = 0;
    virtual unsigned ProcessPlayFrom(float** out, unsigned frames);
    virtual unsigned ProcessPlayTo(float** out, unsigned frames);
    unsigned ProcessPreview(float** out, unsigned frames, bool backToStart);
    virtual void SetupConverter() = 0;
    virtual void FillSilence(float** out, unsigned frames, unsigned offset) = 0;
    virtual int GetThreadPriority() = 0;
    virtual bool ReachedEndOfAudioFile() = 0;

    unsigned HalfSecondFrames() const noexcept { return static_cast<unsigned>(0.5 * m_fOutputRate); }

    std::atomic<CAudioPlayerInput*> m_pSource { nullptr };
    CDynamicControl m_Dynamics;
    unsigned short m_uChannels;
    int m_iSourceRate = 2822400;
    float m_fOutputRate = 44100.0f;
    double m_dTotalTime = 0.0; // the source's, kept so the time needs no source call
    std::atomic<unsigned> m_uAudioCue { 0 };
    std::atomic<unsigned> m_uReaderCue { 0 };
    std::atomic<double> m_dBaseTime { 0.0 };
    std::atomic<long long> m_llOutputFrames { 0 };
    std::atomic<bool> m_bHold { true };
    std::atomic<bool> m_bContinuous { false };
    std::atomic<bool> m_bReadFailed { false }; // the source failed; it is read no more
    int m_iPreviewFramesLeft = 0;
    double m_dPlayFromStart = 0.0;
    std::atomic<double> m_dJumpedMarkerTime { -1.0 };
    CMarker m_Markers;
};

// The streaming file player: a reader thread decodes ahead into a
// 262,144-frame ring at the output rate; the owner's thread pulls blocks
// through the dynamics chain. All memory is taken at construction; Process
// allocates nothing and does no I/O.
class CAudioFilePlayerPcmOutput : public CAudioFilePlayerBase
{
public:
    static constexpr unsigned kRingFrames = 262144;
    static constexpr unsigned kDecodeFrames = 16384;
    static constexpr unsigned kConvertFrames = 1024;
    static constexpr int kPrefillFrames = 65536;
    static constexpr int kSlowDrivePrefillFrames = 196608;
    static constexpr int kReaderPriority = 3;

    explicit CAudioFilePlayerPcmOutput(unsigned short channels);
    ~CAudioFilePlayerPcmOutput() override;

    void Run() override;
    void StartThread(int priority) override;
    double SetCurTimeSecond(double seconds) override;
    double GetBufferFilledPercent() override { return m_Ring.GetBufferFilledPercent(); }

    int GetPrefillThreshold() const noexcept { return m_iPrefill; }
    bool IsConverting() const noexcept { return m_Converter.IsProcessRequired(); }
    double GetRateRatio() const noexcept { return m_dRateRatio; }
    unsigned GetBufferedFrames() const { return m_Ring.GetBufferFilledSamples(); }

protected:
    unsigned ProcessPlay(float** out, unsigned frames) override;
    void SetupConverter() override;
    void FillSilence(float** out, unsigned frames, unsigned offset) override;
    int GetThreadPriority() override { return kReaderPriority; }
    bool ReachedEndOfAudioFile() override;

private:
    void WriteToBuffer(CAudioPlayerInput* source);
    bool HasFramesToRead(CAudioPlayerInput& source) const;
    void FailReading();

    CCriticalSection m_mReaderLock;
    CCriticalSection m_mOutputLock;
    double m_dRateRatio = 1.0;
    long long m_llFramesRead = 0;
    int m_iPrefill = kPrefillFrames;
    CRingBufferPcm m_Ring;
    CSimpleBufferPcm m_DecodeBlock;
    CSimpleBufferPcm m_ConvertBlock;
    CRealTimeFsConverterPcmOutput m_Converter;
};
