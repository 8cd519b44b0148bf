#pragma once

// The canonical 44-byte header of a PCM WAV file as fields in file order,
// shared by the WAV reader and writer.
class CWavFormat
{
public:
    static const char* const m_sWavID; // "WAV"
    static const char* const m_sBwfID; // "BWF"

    // One cue point as stored in a "cue " chunk: 24 bytes in the file.
    struct CuePointData
    {
        unsigned m_uiIdentifier = 0;
        unsigned m_uiPosition = 0;
        char m_acChunkID[4] = {};
        unsigned m_uiChunkStart = 0;
        unsigned m_uiBlockStart = 0;
        unsigned m_uiSampleOffset = 0;
    };
    static constexpr unsigned kCuePointSize = 24;

    CWavFormat() { Initialize(); }
    virtual ~CWavFormat() = default;

    void Initialize();
    void SetSampleRate(unsigned rate);
    // Below 32 bits integer PCM (tag 1), at 32 and above IEEE float (tag 3).
    void SetBitsPerSample(unsigned short bits);
    void SetNumChannels(unsigned short channels);
    long long GetNumSamplesOfData() const { return m_usBlockAlign == 0 ? 0 : m_uiDataLength / m_usBlockAlign; }
    unsigned CalcAvgBytesPerSec() const { return (m_usBitsPerSample / 8u) * m_uiSampleRate * m_usChannels; }
    unsigned short CalcBlockAlign() const
    {
        return static_cast<unsigned short>((m_usBitsPerSample / 8u) * m_usChannels);
    }

protected:
    char m_acRiffID[4];
    unsigned m_uiRiffLength;
    char m_acWaveID[4];
    char m_acFmtID[4];
    unsigned m_uiFmtLength;
    unsigned short m_usFormatTag;
    unsigned short m_usChannels;
    unsigned m_uiSampleRate;
    unsigned m_uiAvgBytesPerSec;
    unsigned short m_usBlockAlign;
    unsigned short m_usBitsPerSample;
    char m_acDataID[4];
    unsigned m_uiDataLength;
};
