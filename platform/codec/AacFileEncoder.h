#pragma once

#include <memory>
#include <string>

namespace platform::codec
{
// An MPEG-4 audio file (".m4a") of AAC, written over FFmpeg's own AAC encoder
// and its iPod muxer.
//
// The file is opened as a local regular file by its descriptor, never through
// FFmpeg's protocols, so a name can never make the muxer write to a network
// address or a device. Audio arrives as non-interleaved planes and is encoded
// in frames of 1024; the encoder's delay and padding are recorded in the
// file, so a reader gets back exactly the frames written. One thread at a
// time.
class AacFileEncoder
{
public:
    static constexpr int kDefaultBitRate = 128000;

    // Creates the file at the UTF-8 path, replacing one that is there, for 1
    // or 2 channels at the rate; null when the file cannot be created or the
    // encoder does not take the rate or channel count. The bit rate starts at
    // kDefaultBitRate.
    static std::unique_ptr<AacFileEncoder> create(const char* path, double sampleRate, int channels);
    // Finishes the file when that was not done.
    ~AacFileEncoder();

    AacFileEncoder(const AacFileEncoder&) = delete;
    AacFileEncoder& operator=(const AacFileEncoder&) = delete;

    // The bit rate in bit/s, before the first write. False, with the rate
    // left as it was, when the encoder refuses it: a rate under 8,000 bit/s,
    // or above what an AAC frame of the channels can carry at this sample
    // rate (6,144 bits a channel per 1,024 frames).
    bool setBitRate(int bitsPerSecond);
    int bitRate() const;

    // A text of the file's tags under an FFmpeg metadata key ("title",
    // "artist", "album", "genre", "track", "date", "composer", "encoder",
    // ...), before the first write; an empty text removes it.
    void setText(const char* key, const std::string& utf8);

    // Appends frames from one plane per channel: floats at full scale 1.0,
    // or 32-bit integers with the sample in the upper bits. False when the
    // encoder or the file failed; that write and every later one are lost,
    // while what was written before stays readable once the file is finished.
    bool write(const float* const* planes, int frames);
    bool write(const int* const* planes, int frames);

    // Encodes what is buffered, flushes the encoder and writes the index.
    // Later writes fail. False when the file could not be completed.
    bool finish();

    // Why a write or finish failed: the system's reason for the file's first
    // failure (a full disk), or that the encoder failed; empty while nothing did.
    std::string failure() const;

private:
    struct Impl;
    explicit AacFileEncoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};
} // namespace platform::codec
