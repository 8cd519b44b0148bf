#pragma once

#include "media/AudioPlayerInput.h"
#include "media/ReaderFactories.h"
#include "tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tumbra::test
{
// A raw capture (interleaved 16-bit little-endian stereo) whose frame i holds
// i and -i, wrapped to 16 bits, so that every frame shows where it came from.
inline void writeCountingCapture(const juce::File& file, int frames)
{
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i)
    {
        samples.push_back(static_cast<std::int16_t>(i));
        samples.push_back(static_cast<std::int16_t>(-i));
    }
    writeFile(file, samples.data(), samples.size() * sizeof(std::int16_t));
}

// The frames of an audio file as our reader factory reads it; -1 when it
// does not open.
inline long long framesOf(const juce::File& file)
{
    std::unique_ptr<CAudioPlayerInput> input(TUCreateAudioPlayerInput(file.getFullPathName().toWideCharPointer()));
    return input != nullptr ? input->GetNumSamples() : -1;
}

// ffprobe's word for the file's audio codec and its bit rate in bit/s.
inline std::pair<juce::String, int> probe(const juce::File& file)
{
    juce::ChildProcess ffprobe;
    if (!ffprobe.start(juce::StringArray { "ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                           "stream=codec_name,bit_rate", "-of", "csv=p=0", file.getFullPathName() },
                       juce::ChildProcess::wantStdOut))
        return {};
    const auto fields = juce::StringArray::fromTokens(ffprobe.readAllProcessOutput().trim(), ",", "");
    return { fields[0], fields[1].getIntValue() };
}

// Stands in for the MP3 encoder program: writes its arguments, one a line,
// to "<name>.log" beside itself (a run appends "--" after them), and copies
// its input to the output path (the last argument) unless told to fail. One
// that outgrows its input writes it twice, past a file-size limit its caller
// set, so that only the copy onto the target meets the full disk.
class FakeEncoder
{
public:
    FakeEncoder(const juce::File& folder, bool fails, bool outgrowsItsInput = false)
        : m_Program(folder.getChildFile("fake-lame")), m_Log(folder.getChildFile("fake-lame.log"))
    {
        writeFile(m_Program, juce::String("#!/bin/sh\n")
                                 + "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + m_Log.getFullPathName() + "'; done\n"
                                 + "echo -- >> '" + m_Log.getFullPathName() + "'\n"
                                 + (fails ? juce::String("exit 1\n")
                                          : juce::String("eval in=\\${$(($# - 1))}; eval out=\\${$#}\n")
                                                + (outgrowsItsInput ? "ulimit -S -f \"$(ulimit -H -f)\"; cat \"$in\" \"$in\" > \"$out\"\n"
                                                                    : "cp \"$in\" \"$out\"\n")));
        m_Program.setExecutePermission(true);
    }

    const juce::File& program() const { return m_Program; }
    // The arguments of each run, the program path left out.
    std::vector<juce::StringArray> runs() const
    {
        std::vector<juce::StringArray> result(1);
        juce::StringArray lines;
        lines.addLines(m_Log.loadFileAsString());
        for (const auto& line : lines)
        {
            if (line == "--")
                result.emplace_back();
            else if (line.isNotEmpty() || !result.back().isEmpty())
                result.back().add(line);
        }
        result.pop_back();
        return result;
    }

private:
    juce::File m_Program;
    juce::File m_Log;
};

// A main bundle whose Resources hold "lame" as a link to the given program,
// or none.
class ScopedEncoderBundle
{
public:
    ScopedEncoderBundle(const juce::File& parent, const juce::File& encoder) : m_Bundle(parent)
    {
        m_Bundle.resources().createDirectory();
        if (encoder != juce::File())
            encoder.createSymbolicLink(m_Bundle.resources().getChildFile("lame"), true);
    }

private:
    ScopedMainBundle m_Bundle;
};
} // namespace tumbra::test
