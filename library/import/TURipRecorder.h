#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// What the CD import needs of a recorder: it is started before its track is
// read, takes float planes while its ring has room, is stopped after the
// track, and finishes its file when it is destroyed.
class CTURipRecorder
{
public:
    virtual ~CTURipRecorder() = default;
    virtual void Start() = 0;
    // Takes up to frames frames; how many it took.
    virtual int Push(const float* const* planes, int frames) = 0;
    virtual int GetFreeRoom() const = 0;
    // False once the recorder's writer has stopped (its file refused data).
    virtual bool IsWriting() const = 0;
    virtual void Stop() = 0;
    // Finishes the track's file after Stop: why it does not hold every
    // frame pushed (a full disk), or empty when it does.
    virtual juce::String Finish() { return {}; }
};

// Makes the recorder for a recording format word ("WAVE", "AIFF", "AAC",
// "MP3"), or none for a word it does not know or a file it cannot make.
using RipRecorderFactory = std::function<std::unique_ptr<CTURipRecorder>(
    const juce::String& formatWord, const juce::String& path, double sampleRate, int channels, int maxMinutes)>;

// The application's own recorder for the format word, behind this interface;
// none when TUCreateAudioRecorder makes none.
std::unique_ptr<CTURipRecorder> TUCreateRipRecorder(const juce::String& formatWord, const juce::String& path,
                                                    double sampleRate, int channels, int maxMinutes);
