/*
 * Lets the framework read compressed songs through AudioFileDecoder. The format takes the path
 * from a file stream, opens and configures a decoder on it, and hands both to a reader. The reader
 * decodes in chunks into its own integer planes and copies them to the caller's channels. The
 * decoder's position is kept between calls, so consecutive reads go on without seeking.
 */
#include "media/CompressedAudioFormat.h"

#include "platform/codec/AudioFileDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using platform::codec::AudioFileDecoder;

class CompressedAudioReader : public juce::AudioFormatReader
{
public:
    CompressedAudioReader(juce::InputStream* stream, std::unique_ptr<AudioFileDecoder> decoder)
        : juce::AudioFormatReader(stream, "Compressed audio"), m_decoder(std::move(decoder))
    {
        const auto& format = m_decoder->fileDataFormat();
        sampleRate = format.sampleRate;
        numChannels = format.channelsPerFrame;
        bitsPerSample = 32;
        usesFloatingPointData = false;
        lengthInSamples = std::max(m_decoder->fileLengthFrames(), 0LL);
        // The planes get their final size before their addresses are taken; resizing one later
        // would leave the decoder writing through a stale pointer.
        m_planes.assign(numChannels, std::vector<int>(kChunkFrames));
        for (auto& plane : m_planes)
            m_planePointers.push_back(plane.data());
    }

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override
    {
        // Seeks only when the request does not continue where the last read stopped. A failed seek
        // still fills the request with silence, so no old buffer contents are heard.
        if (m_decoder->tell() != startSampleInFile && !m_decoder->seek(startSampleInFile))
        {
            clear(destChannels, numDestChannels, startOffsetInDestBuffer, numSamples);
            return false;
        }
        int done = 0;
        bool ok = true;
        while (done < numSamples)
        {
            // Limits each read to the plane size: 10000 samples are asked for as 4096, 4096 and
            // 1808 when every read is full. A short read just leads to another round.
            const int wanted = std::min(numSamples - done, kChunkFrames);
            const int got = m_decoder->read(m_planePointers.data(), static_cast<unsigned>(wanted));
            if (got <= 0)
            {
                // Zero frames mean the end of the file and still count as success; a negative
                // result is an error.
                ok = got == 0;
                break;
            }
            // Null entries are channels the caller does not want. For a mono file, channel 1 maps
            // to min(1, 0) = 0, so both sides get the same samples.
            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                {
                    // A wanted channel the file lacks repeats the last one.
                    const auto& plane = m_planes[static_cast<size_t>(std::min<int>(c, static_cast<int>(numChannels) - 1))];
                    std::memcpy(destChannels[c] + startOffsetInDestBuffer + done, plane.data(),
                                static_cast<size_t>(got) * sizeof(int));
                }
            done += got;
        }
        // Past the end, or after an error: silence.
        clear(destChannels, numDestChannels, startOffsetInDestBuffer + done, numSamples - done);
        return ok;
    }

private:
    static constexpr int kChunkFrames = 4096;

    static void clear(int* const* destChannels, int numDestChannels, int offset, int count)
    {
        // A negative count would turn into a huge size in the memset below.
        if (count <= 0)
            return;
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr)
                std::memset(destChannels[c] + offset, 0, static_cast<size_t>(count) * sizeof(int));
    }

    std::unique_ptr<AudioFileDecoder> m_decoder;
    std::vector<std::vector<int>> m_planes;
    std::vector<int*> m_planePointers;
};

// The decoder of the file, set up to deliver 32-bit planes; null when the
// file is not a compressed song it can decode.
std::unique_ptr<AudioFileDecoder> openDecoder(const juce::File& file)
{
    using namespace platform::codec;
    auto decoder = AudioFileDecoder::open(file.getFullPathName().toRawUTF8());
    if (decoder == nullptr)
        return nullptr;
    const auto& format = decoder->fileDataFormat();
    // The reader sizes its planes by the channel count and repeats the last channel, so it needs
    // at least one.
    if (format.channelsPerFrame == 0 || format.sampleRate <= 0.0)
        return nullptr;
    if (!decoder->setClientFormat(integerPlanesFormat(format)))
        return nullptr;
    return decoder;
}
} // namespace

CompressedAudioFormat::CompressedAudioFormat()
    : juce::AudioFormat("Compressed audio", juce::StringArray { ".mp3", ".m4a", ".aac" })
{
}

// On success the reader takes over the stream. On failure the stream is deleted only if the caller
// asked for that, and otherwise stays the caller's. A stream of another kind, or null, fails the
// cast and ends as a failure.
juce::AudioFormatReader* CompressedAudioFormat::createReaderFor(juce::InputStream* sourceStream,
                                                                bool deleteStreamIfOpeningFails)
{
    std::unique_ptr<AudioFileDecoder> decoder;
    if (auto* fileStream = dynamic_cast<juce::FileInputStream*>(sourceStream))
        decoder = openDecoder(fileStream->getFile());
    if (decoder == nullptr)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    return new CompressedAudioReader(sourceStream, std::move(decoder));
}

juce::AudioFormatWriter* CompressedAudioFormat::createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                                                const juce::StringPairArray&, int)
{
    return nullptr;
}
