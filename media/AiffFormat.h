#pragma once

// The AIFF header as fields in file order (FORM, COMM, SSND), shared by the
// AIFF and AIFC readers and the AIFF writer.
class CAiffFormat
{
public:
    static const char* const m_sAiffID; // "AIFF"

    CAiffFormat() { Initialize(); }
    virtual ~CAiffFormat() = default;

    void Initialize();
    // The integer part of the 80-bit rate for values from 2 to 2^29; any
    // other encoding gives 0.
    unsigned GetSampleRate() const;
    // Writes one of the eight rates the table knows; any other leaves the
    // field zero (a stated rate of 0). Returns the rate the field decodes to.
    unsigned SetSampleRate(unsigned rate);
    unsigned GetBlockAlign() const { return (m_usBitsPerSample / 8u) * m_usChannels; }

    const unsigned char* GetSampleRateBytes() const { return m_aucSampleRate; }
    void SetSampleRateBytes(const unsigned char* bytes);

protected:
    char m_acFormID[4];
    unsigned m_uiFormLength;
    char m_acFormType[4];
    char m_acCommID[4];
    unsigned m_uiCommLength;
    unsigned short m_usChannels;
    unsigned m_uiSampleFrames;
    unsigned short m_usBitsPerSample;
    unsigned char m_aucSampleRate[10];
    char m_acSsndID[4];
    unsigned m_uiSsndLength;
    unsigned m_uiOffset;
    unsigned m_uiBlockSize;
};
