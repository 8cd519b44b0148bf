/*
 * Fills the header fields for an empty 16-bit stereo file at 44100 Hz and recomputes the byte rate
 * and frame size when a setter changes what they depend on.
 */
#include "media/WavFormat.h"

#include <cstring>

const char* const CWavFormat::m_sWavID = "WAV";
const char* const CWavFormat::m_sBwfID = "BWF";

void CWavFormat::Initialize()
{
    std::memcpy(m_acRiffID, "RIFF", 4);
    // 4 bytes for "WAVE", 24 for the format chunk and 8 for the data chunk's header.
    m_uiRiffLength = 36;
    std::memcpy(m_acWaveID, "WAVE", 4);
    std::memcpy(m_acFmtID, "fmt ", 4);
    m_uiFmtLength = 16;
    m_usFormatTag = 1;
    m_usChannels = 2;
    m_uiSampleRate = 44100;
    m_uiAvgBytesPerSec = 176400;
    m_usBlockAlign = 4;
    m_usBitsPerSample = 16;
    std::memcpy(m_acDataID, "data", 4);
    m_uiDataLength = 0;
}

void CWavFormat::SetSampleRate(unsigned rate)
{
    m_uiSampleRate = rate;
    m_uiAvgBytesPerSec = CalcAvgBytesPerSec();
}

void CWavFormat::SetBitsPerSample(unsigned short bits)
{
    m_usBitsPerSample = bits;
    m_usFormatTag = bits < 32 ? 1 : 3;
    m_uiAvgBytesPerSec = CalcAvgBytesPerSec();
    m_usBlockAlign = CalcBlockAlign();
}

void CWavFormat::SetNumChannels(unsigned short channels)
{
    m_usChannels = channels;
    m_uiAvgBytesPerSec = CalcAvgBytesPerSec();
    m_usBlockAlign = CalcBlockAlign();
}
