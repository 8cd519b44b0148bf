#pragma once

// PCM conversions for the audio-file readers and writers and the song
// player's gain, pan, fade and level controls. Stateless and reentrant.
//
// Audio is held per channel: an array of channel pointers, one buffer each.
// Sample counts are per channel; the offsets name the first sample used in
// the per-channel buffers. A null channel pointer on the writing side skips
// that channel. Integer samples are 32-bit signed and left-justified (a 16-bit
// sample fills the top 16 bits); float samples reach full scale at +-1.0.
// Unless said otherwise a function returns its sample count.
class CPcmUtil
{
public:
    CPcmUtil() = delete;

    static constexpr double m_fCoeffIntToFloat = 1.0 / 2147483648.0; // 2^-31
    static constexpr double m_fCoeffFloatToInt = 2147483648.0;       // 2^31
    // Symmetric limits: -1.0 maps to -2147483647, the mirror of +1.0.
    static constexpr double m_fFloatToIntMax = 2147483647.0;
    static constexpr double m_fFloatToIntMin = -2147483647.0;

    // Entry k is the amplitude of (k / 2 - 60) dB: entry 0 is -60 dB, entry
    // 120 is 0 dB (1.0), entry 127 is +3.5 dB.
    static const float m_afdBToPeakValueTable[128];

    // Interleaved frames of bitsPerSample / 8 bytes per sample (least or most
    // significant byte first) into left-justified 32-bit samples, written from
    // destinationOffset on. The bytes are taken as they are: no sign or offset
    // change. Under 8 bits the outputs are zeroed. Above 32 bits nothing is
    // decoded and 0 is returned.
    static unsigned int DecodeStreamLsb1(const unsigned char* source, int* const* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned short bitsPerSample, unsigned int destinationOffset);
    static unsigned int DecodeStreamMsb1(const unsigned char* source, int* const* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned short bitsPerSample, unsigned int destinationOffset);

    // The reverse: left-justified samples from sourceOffset on into
    // interleaved bytes. From 8 to 31 bits each sample is rounded by half a
    // step of the target depth, saturating at the largest positive value;
    // 32 bits are written unrounded. Under 8 bits nothing is written. Above
    // 32 bits nothing is written and 0 is returned. A null source channel
    // leaves its bytes untouched.
    static unsigned int EncodeStreamLsb1(const int* const* source, unsigned char* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned short bitsPerSample, unsigned int sourceOffset);
    static unsigned int EncodeStreamMsb1(const int* const* source, unsigned char* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned short bitsPerSample, unsigned int sourceOffset);

    // Integer <-> float at 2^31 for full scale. The float side is limited to
    // +-2147483647 and truncated toward zero (NaN becomes 0). Source and
    // destination may be the same memory (the readers convert in place).
    static unsigned int SignedIntToFloat(const int* const* source, float* const* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned int sourceOffset, unsigned int destinationOffset);
    static unsigned int FloatToSignedInt(const float* const* source, int* const* destination,
                                         unsigned int frames, unsigned short channels,
                                         unsigned int sourceOffset, unsigned int destinationOffset);

    // Overlap-safe copies.
    static unsigned int Copy(const float* const* source, float* const* destination, unsigned int frames,
                             unsigned short channels, unsigned int sourceOffset, unsigned int destinationOffset);
    static unsigned int Copy(const int* const* source, int* const* destination, unsigned int frames,
                             unsigned short channels, unsigned int sourceOffset, unsigned int destinationOffset);

    static unsigned int FillSilence(float* const* destination, unsigned int frames, unsigned short channels,
                                    unsigned int offset);
    static unsigned int FillSilence(int* const* destination, unsigned int frames, unsigned short channels,
                                    unsigned int offset);

    // destination = source * gain; in place allowed.
    static unsigned int ChangeAmplitude(const float* const* source, float* const* destination,
                                        unsigned int frames, unsigned short channels, float gain);

    // destination = source limited to [minimum, maximum]; in place allowed.
    static unsigned int Clip(const float* const* source, float* const* destination, unsigned int frames,
                             unsigned short channels, float minimum, float maximum);

    // A fade of fadeLength samples (of frames samples when 0) over a block
    // whose first sample lies at position relative to the start of the fade
    // (before it when negative). curve < 1 is linear, otherwise quadratic.
    // A fade-in is silent before the fade and passes the block after it; a
    // fade-out passes the block before the fade and is silent after it.
    static unsigned int FadeIn(const float* const* source, float* const* destination, unsigned int frames,
                               unsigned short channels, unsigned int fadeLength, long long position, int curve);
    static unsigned int FadeOut(const float* const* source, float* const* destination, unsigned int frames,
                                unsigned short channels, unsigned int fadeLength, long long position, int curve);

    // The block's peak in 0.5 dB steps: the smallest table level whose
    // amplitude is at or above the largest magnitude, -60 dB for silence and
    // +3.5 dB for anything above +3 dB.
    static float GetPeakLeveldB(const float* samples, unsigned int frames);
};

// One-bit (DSD) streams.
class CDsdUtil
{
public:
    CDsdUtil() = delete;

    // Writes byteCount bytes of the idle pattern into every present channel
    // from byteOffset on: 0x96, or 0x69 (the same pattern in the other bit
    // order) when otherBitOrder is set. Returns byteCount.
    static unsigned int FillSilence(unsigned char* const* destination, unsigned int byteCount,
                                    unsigned short channels, unsigned int byteOffset, bool otherBitOrder);
};
