/*
 * Fills the header fields with defaults and converts sample rates to and from the 80-bit extended
 * form. Writing uses a table, reading a shift of the mantissa.
 */
#include "media/AiffFormat.h"

#include "app/core/DataUtil.h"

#include <cstring>

const char* const CAiffFormat::m_sAiffID = "AIFF";

namespace
{
// The first four bytes of the 80-bit extended value of each writable rate.
struct RateBytes
{
    unsigned rate;
    unsigned char bytes[4];
};
// Doubling a rate keeps the mantissa and raises the exponent by one, as from 44100 to 88200.
constexpr RateBytes kRates[] = {
    { 44100, { 0x40, 0x0E, 0xAC, 0x44 } },  { 48000, { 0x40, 0x0E, 0xBB, 0x80 } },
    { 88200, { 0x40, 0x0F, 0xAC, 0x44 } },  { 96000, { 0x40, 0x0F, 0xBB, 0x80 } },
    { 176400, { 0x40, 0x10, 0xAC, 0x44 } }, { 192000, { 0x40, 0x10, 0xBB, 0x80 } },
    { 352800, { 0x40, 0x11, 0xAC, 0x44 } }, { 384000, { 0x40, 0x11, 0xBB, 0x80 } },
};
} // namespace

void CAiffFormat::Initialize()
{
    std::memcpy(m_acFormID, "FORM", 4);
    // An empty file's form: 4 for the type, 26 for COMM and 16 for SSND.
    m_uiFormLength = 46;
    std::memcpy(m_acFormType, m_sAiffID, 4);
    std::memcpy(m_acCommID, "COMM", 4);
    m_uiCommLength = 18;
    m_usChannels = 2;
    m_uiSampleFrames = 0;
    m_usBitsPerSample = 16;
    SetSampleRate(44100);
    std::memcpy(m_acSsndID, "SSND", 4);
    m_uiSsndLength = 8;
    m_uiOffset = 0;
    m_uiBlockSize = 0;
}

unsigned CAiffFormat::GetSampleRate() const
{
    const unsigned exponent = m_aucSampleRate[1];
    if (m_aucSampleRate[0] != 0x40 || exponent > 28)
        return 0;
    const auto mantissa = static_cast<unsigned>(CDataUtil::BigEndian(m_aucSampleRate + 2, 4));
    // For 44100 the exponent byte is 14, so 0xAC440000 is shifted right by 16 to 0xAC44. The limit
    // of 28 keeps the shift at 2 or more.
    return mantissa >> (30 - exponent);
}

unsigned CAiffFormat::SetSampleRate(unsigned rate)
{
    std::memset(m_aucSampleRate, 0, sizeof m_aucSampleRate);
    for (const auto& entry : kRates)
        if (entry.rate == rate)
            std::memcpy(m_aucSampleRate, entry.bytes, 4);
    return GetSampleRate();
}

void CAiffFormat::SetSampleRateBytes(const unsigned char* bytes) { std::memcpy(m_aucSampleRate, bytes, 10); }
