/*
 * Lets JUCE read songs through the player's own input class. createReaderFor takes the path from a
 * file stream, opens an input on it and hands both to a SongAudioReader, which publishes rate,
 * channels and length once and then serves reads at any position. A read seeks if needed, pulls
 * floats in chunks through scratch planes and fills the rest with silence. The input's position
 * and the planes are shared between calls, so one reader serves one read at a time.
 */
#include "media/SongAudioFormat.h"

#include "media/AudioPlayerInput.h"
#include "media/ReaderFactories.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
class SongAudioReader : public juce::AudioFormatReader
{
public:
    // The planes are sized once here and not resized later, since m_planePointers holds raw
    // pointers into their storage.
    SongAudioReader(juce::InputStream* stream, std::unique_ptr<CAudioPlayerInput> song)
        : juce::AudioFormatReader(stream, "Song"), m_input(std::move(song))
    {
        sampleRate = m_input->GetSampleRate();
        numChannels = m_input->GetNumChannels();
        bitsPerSample = 32;
        usesFloatingPointData = true;
        // A negative count from the input is published as an empty song.
        lengthInSamples = std::max(m_input->GetNumSamples(), 0LL);
        m_planes.assign(numChannels, std::vector<float>(kChunkFrames));
        for (auto& plane : m_planes)
            m_planePointers.push_back(plane.data());
    }

    bool readSamples(int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                     juce::int64 startSampleInFile, int numSamples) override
    {
        // Consecutive reads go on where the last one stopped and need no seek. The position is
        // asked again below, so a seek that did not land gives silence and false.
        if (m_input->GetCurSamplePosition() != startSampleInFile)
            m_input->SetCurSamplePosition(startSampleInFile);
        int done = 0;
        bool ok = m_input->GetCurSamplePosition() == startSampleInFile;
        while (ok && done < numSamples)
        {
            // A request of 10000 frames takes passes of 4096, 4096 and 1808; a short pass just
            // sends the loop round again from done.
            const int wanted = std::min(numSamples - done, kChunkFrames);
            const auto got = static_cast<int>(m_input->ReadAudioData(m_planePointers.data(),
                                                                     static_cast<unsigned>(wanted), 0));
            // No frames means either the end of the song, which still counts as success, or a read
            // error, which makes the result false.
            if (got <= 0)
            {
                ok = !m_input->AudioDataReadErrorOccured();
                break;
            }
            for (int c = 0; c < numDestChannels; ++c)
                if (destChannels[c] != nullptr)
                {
                    // A wanted channel the file lacks repeats the last one.
                    const auto& plane
                        = m_planes[static_cast<size_t>(std::min<int>(c, static_cast<int>(numChannels) - 1))];
                    std::memcpy(reinterpret_cast<float*>(destChannels[c]) + startOffsetInDestBuffer + done,
                                plane.data(), static_cast<size_t>(got) * sizeof(float));
                }
            done += got;
        }
        // Past the end, or after an error: silence.
        for (int c = 0; c < numDestChannels; ++c)
            if (destChannels[c] != nullptr && numSamples > done)
                std::memset(reinterpret_cast<float*>(destChannels[c]) + startOffsetInDestBuffer + done, 0,
                            static_cast<size_t>(numSamples - done) * sizeof(float));
        return ok;
    }

private:
    static constexpr int kChunkFrames = 4096;

    std::unique_ptr<CAudioPlayerInput> m_input;
    std::vector<std::vector<float>> m_planes;
    std::vector<float*> m_planePointers;
};
} // namespace

SongAudioFormat::SongAudioFormat()
    : juce::AudioFormat("Song", juce::StringArray { ".wav", ".aif", ".aiff", ".aifc", ".mp3", ".m4a", ".aac" })
{
}

juce::AudioFormatReader* SongAudioFormat::createReaderFor(juce::InputStream* sourceStream,
                                                          bool deleteStreamIfOpeningFails)
{
    std::unique_ptr<CAudioPlayerInput> input;
    if (auto* fileStream = dynamic_cast<juce::FileInputStream*>(sourceStream))
        input.reset(TUCreateAudioPlayerInput(fileStream->getFile().getFullPathName().toWideCharPointer()));
    // At least one channel is required because readSamples picks its source plane as min(c,
    // numChannels - 1).
    if (input == nullptr || input->GetNumChannels() == 0 || input->GetSampleRate() == 0)
    {
        if (deleteStreamIfOpeningFails)
            delete sourceStream;
        return nullptr;
    }
    return new SongAudioReader(sourceStream, std::move(input));
}

juce::AudioFormatWriter* SongAudioFormat::createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                                          const juce::StringPairArray&, int)
{
    return nullptr;
}
