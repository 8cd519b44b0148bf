#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class CTimePitch;
class CAudioPlayerInput;

// Told nothing yet; kept so that an owner can be named at construction.
class CTUAudioPlayerListener
{
public:
    virtual ~CTUAudioPlayerListener() = default;
};

// A finished recording read back, two channels at the given rate. It is read
// directly in blocks (FillBuffers), or, when an owner starts its thread, it
// pre-fills a time/pitch block buffer from the read position towards the end
// frame, wrapping to the start frame when looping.
//
// The lock serialises the range setters, the pre-fill and destruction; the
// direct reads take none, so they belong to one thread that never runs the
// pre-fill at the same time.
class CTUAudioPlayer : public juce::Thread
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 4096;

    ~CTUAudioPlayer() override;

    // Read position 0, start 0, end the length; once, before any read.
    void Initialize();
    // start = the smaller of frame and end; returns it.
    long long SetStartPositionBySampleFrame(long long frame);
    // end = frame raised to 1, lowered to the length, raised to the start;
    // returns it.
    long long SetEndPositionBySampleFrame(long long frame);
    void EnableLoop(bool on);
    void Stop();
    // Moves blocks into the time/pitch buffer while it has room for one.
    void Prepare();

    long long GetStartPosition() const;
    long long GetEndPosition() const;
    long long GetLength() const;
    long long GetReadPosition() const;
    bool IsEndReached() const;
    CTimePitch& GetTimePitch() { return *m_pTimePitch; }

    virtual double GetCurPositionAsSecondInternal() { return 0.0; }
    virtual double SetCurPositionBySecondInternal(double) { return 0.0; }
    virtual double GetTotalTimeAsSecondInternal() { return 0.0; }
    virtual bool IsSuccessfullyCreated() = 0;
    virtual long long GetStreamPositionAsSampleFrame() = 0;
    // Seeks; returns the frame reached.
    virtual long long SetStreamPositionBySampleFrame(long long frame) = 0;
    virtual long long GetStreamLengthAsSampleFrame() = 0;
    // 16-bit stereo PCM at the rate.
    virtual unsigned GetBitRate();
    virtual juce::String GetMetaDataAsString(int) { return {}; }
    // Up to frames frames as floats at full scale 1.0; returns the count read.
    virtual int FillBuffers(float** planes, int frames) = 0;
    // Up to frames frames as 32-bit integers with the 16-bit sample in the
    // upper half; returns the count read.
    virtual int FillBuffers(int** planes, int frames) = 0;
    virtual void SampleRateChangeRequired(double) {}

protected:
    CTUAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener);

    // Ends the pre-fill thread; every reader calls it first in its destructor.
    void StopReaderThread();

    const juce::String& GetPath() const { return m_sPath; }
    double GetSampleRate() const { return m_dSampleRate; }

private:
    void run() override;
    void Reseek();

    const juce::String m_sPath;
    const double m_dSampleRate;
    CTUAudioPlayerListener* const m_pListener;
    std::unique_ptr<CTimePitch> m_pTimePitch;
    std::vector<std::vector<float>> m_aBlocks;
    std::vector<float*> m_aBlockPlanes;
    juce::CriticalSection m_mLock;
    long long m_llReadPosition = 0;
    long long m_llStart = 0;
    long long m_llEnd = 0;
    long long m_llLength = 0;
    bool m_bLoop = false;
    bool m_bEndReached = false;
    bool m_bPlaying = false;
};

// The raw capture file: interleaved 16-bit little-endian stereo, a frame per
// four bytes; a trailing partial frame is never read.
class CTURawPcmAudioPlayer : public CTUAudioPlayer
{
public:
    CTURawPcmAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener);
    ~CTURawPcmAudioPlayer() override;

    bool IsSuccessfullyCreated() override { return m_pStream != nullptr; }
    long long GetStreamPositionAsSampleFrame() override;
    long long SetStreamPositionBySampleFrame(long long frame) override;
    long long GetStreamLengthAsSampleFrame() override;
    int FillBuffers(float** planes, int frames) override;
    int FillBuffers(int** planes, int frames) override;

private:
    std::unique_ptr<juce::FileInputStream> m_pStream;
};

// A file through one of the song readers; none when the reader gives
// another rate or channel count than the player's, which it cannot change.
class CTUInputAudioPlayer : public CTUAudioPlayer
{
public:
    ~CTUInputAudioPlayer() override;

    bool IsSuccessfullyCreated() override { return m_pReader != nullptr; }
    long long GetStreamPositionAsSampleFrame() override;
    long long SetStreamPositionBySampleFrame(long long frame) override;
    long long GetStreamLengthAsSampleFrame() override;
    int FillBuffers(float** planes, int frames) override;
    int FillBuffers(int** planes, int frames) override;

protected:
    CTUInputAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener,
                        std::unique_ptr<CAudioPlayerInput> reader);

private:
    std::unique_ptr<CAudioPlayerInput> m_pReader;
};

// A WAV file through our WAV reader.
class CTUWavAudioPlayer : public CTUInputAudioPlayer
{
public:
    CTUWavAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener);
};

// A take kept in any format the song readers open (MP3, AAC, AIFF, WAV),
// decoded.
class CTUDecodedAudioPlayer : public CTUInputAudioPlayer
{
public:
    CTUDecodedAudioPlayer(const juce::String& path, double sampleRate, CTUAudioPlayerListener* listener);
};
