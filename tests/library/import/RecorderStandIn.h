#pragma once

#include "library/import/TURipRecorder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

namespace tumbra::test
{
// Writes a recorder's frames as a 16-bit WAV, whatever the file's name says,
// so that the library can read what was ripped; counts what it was given.
class RecorderStandIn : public CTURipRecorder
{
public:
    using Finished = std::function<void(long long pushed, bool stopped)>;

    RecorderStandIn(const juce::String& path, Finished finished) : m_finished(std::move(finished))
    {
        juce::WavAudioFormat format;
        m_pWriter.reset(format.createWriterFor(new juce::FileOutputStream(juce::File(path)), 44100.0, 2, 16, {}, 0));
    }
    ~RecorderStandIn() override
    {
        if (m_finished)
            m_finished(pushed, stopped);
    }

    void Start() override { started = true; }
    int Push(const float* const* planes, int frames) override
    {
        m_pWriter->writeFromFloatArrays(planes, 2, frames);
        pushed += frames;
        return frames;
    }
    int GetFreeRoom() const override { return room; }
    bool IsWriting() const override { return writing; }
    void Stop() override { stopped = true; }

    bool started = false;
    bool stopped = false;
    long long pushed = 0;
    int room = 65536;
    bool writing = true;

private:
    Finished m_finished;
    std::unique_ptr<juce::AudioFormatWriter> m_pWriter;
};
} // namespace tumbra::test
