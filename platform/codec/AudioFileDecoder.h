#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::codec
{
// A four-character code as the audio formats name themselves ('.mp3', 'aac ').
constexpr std::uint32_t fourCharCode(const char (&code)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24)
           | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16)
           | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8)
           | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

constexpr std::uint32_t kFormatMp3 = fourCharCode(".mp3");
constexpr std::uint32_t kFormatAac = fourCharCode("aac ");
constexpr std::uint32_t kFormatAlac = fourCharCode("alac");
constexpr std::uint32_t kFormatLinearPcm = fourCharCode("lpcm");

// Linear PCM flags of the one client format the decoder delivers.
constexpr std::uint32_t kFlagSignedInteger = 0x4;
constexpr std::uint32_t kFlagPacked = 0x8;
constexpr std::uint32_t kFlagNonInterleaved = 0x20;

// A stream description: the file's own format, or the format asked of the
// decoder. For ALAC the flags carry the source depth: 1 for 16 bits, 2 for 20,
// 3 for 24, 4 for 32 (bitsPerChannel is 0 for every compressed format).
struct StreamFormat
{
    double sampleRate = 0.0;
    std::uint32_t formatID = 0;
    std::uint32_t formatFlags = 0;
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t framesPerPacket = 0;
    std::uint32_t bytesPerFrame = 0;
    std::uint32_t channelsPerFrame = 0;
    std::uint32_t bitsPerChannel = 0;
};

// The one client format the decoder delivers for a file of that format:
// signed 32-bit, packed, non-interleaved linear PCM at the file's own rate
// and channel count.
StreamFormat integerPlanesFormat(const StreamFormat& file);

// A compressed song file opened for decoding over FFmpeg: its format facts,
// its exact length after the encoder's delay and padding, sample-exact
// positioning, and the container's texts and picture.
//
// Only local regular files are opened, and only through demuxers that read
// the one file they are given (MP3, MP4, ADTS AAC and a few PCM containers),
// so a name can never make the decoder fetch from a network, join other files
// or block on a FIFO.
//
// Positions count sample frames at the file's own rate from the first frame
// the encoder meant to be heard. One thread at a time.
class AudioFileDecoder
{
public:
    // The decoder of the file at the UTF-8 path, or null when the file cannot
    // be opened or holds no audio stream.
    static std::unique_ptr<AudioFileDecoder> open(const char* path);
    // The decoding libraries are loaded when first needed, tens of
    // milliseconds: this has them loaded on a thread of their own, so that a
    // file opened later finds them ready. Returns at once.
    static void loadLibrariesAhead();
    ~AudioFileDecoder();

    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;

    // "ffmt": the file's data format. formatID is kFormatMp3, kFormatAac,
    // kFormatAlac, kFormatLinearPcm, or 0 for any other codec.
    const StreamFormat& fileDataFormat() const;
    // "#frm": the frames that decode, the encoder's delay and padding left out.
    long long fileLengthFrames() const;
    // "cfmt": accepts only signed 32-bit integer, packed, non-interleaved
    // linear PCM at the file's own rate and channel count, and only for MP3,
    // AAC and ALAC; false otherwise. Reading needs it set.
    bool setClientFormat(const StreamFormat& format);
    // "brat": the bit rate the file states in bits per second; 0 when it
    // states none (variable-rate MP3, ADTS, MP4 without an average, ALAC).
    unsigned statedBitRate() const;
    // "bcnt": the bytes of audio data.
    unsigned long long audioDataByteCount() const;
    // "info": the container's texts under the keys "title", "artist",
    // "album", "genre", "composer", "encoding application", "year" and
    // "track number", UTF-8.
    const std::vector<std::pair<std::string, std::string>>& infoDictionary() const;
    // "aart": the bytes of the first attached picture; empty when none.
    const std::vector<unsigned char>& albumArtwork() const;

    // Decodes up to frames frames into the channel planes as left-justified
    // 32-bit samples; returns the frames delivered, 0 at the end of the
    // stream, -1 on an error (nothing delivered). Never reads past the length.
    int read(int* const* planes, unsigned frames);
    // Moves so that the next read starts at frame (clamped to the length):
    // decoding starts a little earlier and what lies before is discarded.
    bool seek(long long frame);
    long long tell() const;

private:
    struct Impl;
    explicit AudioFileDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
} // namespace platform::codec
