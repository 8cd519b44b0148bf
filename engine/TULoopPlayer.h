#pragma once

#include "engine/AudioFilePlayer.h"
#include "engine/TUPlayerPull.h"
#include "engine/TUWorkerWake.h"
#include "foundation/GRVRingBuffer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

// What the audition riff and the drum loop share: a decoder thread reads a
// short file through a file player into a 49,152-frame ring while the ring
// holds 32,767 frames or fewer, looping at an end point; the audio callback
// pulls from the ring. The ring lock and the hold flag keep the callback out
// while the ring is reset; the pass lock (the owner's) keeps the decoder's
// passes apart from the control operations, so the file player's input and
// position never change under a pass.
class CTULoopPlayer : public juce::Thread, public CTUPlayerPull
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 8192;
    static constexpr int kRingReserve = 40960; // max(2 block, block + 32,768)
    static constexpr int kRingFrames = kRingReserve + kBlockFrames;
    static constexpr int kLowWater = 32767;
    static constexpr int kWakeFrames = 1024;
    static constexpr double kRate = 44100.0;

    ~CTULoopPlayer() override;

    // The audio-thread pull: ring audio while playing and not held, silence
    // for the rest; wakes the decoder after every 1,024 frames.
    void Process(float** planes, int frames) override;

    bool IsLoopPlaying() const noexcept { return m_bPlaying.load(); }
    bool IsHeld() const noexcept { return m_bHold.load(); }
    // The loop point in seconds of the file.
    double GetLoopEndSecond() const noexcept { return m_dLoopEnd; }
    CAudioFilePlayerPcmOutput& GetFilePlayer() noexcept { return m_Player; }
    int GetRingFill() const;
    // Has the decoder look at its ring at once rather than at its next wake
    // (the callback wakes it as it takes frames).
    void WakeDecoder() noexcept { m_wake.post(); }

    // The menu identifier of an entry: the absolute value of the last eight
    // hexadecimal digits of its identifier text.
    static int MenuIdOf(const juce::String& identifierText);
    // Whether a name from a list file stays inside the folder it is looked
    // up in: no "..", no absolute part.
    static bool IsSafeRelativeName(const juce::String& name);
    // The list file, made from the bundle template when it is missing (or
    // when replace is set); a template of no bytes writes nothing.
    static void CopyTemplate(const juce::String& templateName, const juce::File& file);
    // The first child of a list whose identifier gives the menu identifier,
    // and the first child of the tag with the identifier; null when none.
    static juce::XmlElement* FindByMenuId(const juce::XmlElement* list, int menuId);
    static juce::XmlElement* FindById(const juce::XmlElement* list, const juce::String& tag, const juce::Uuid& id);

protected:
    CTULoopPlayer(const juce::String& name, juce::CriticalSection& passLock);

    // Control operations, each under the pass lock.
    void StartLoop();
    void StopLoop();
    // Opens the file and makes it the loop; the loop point is endOffset
    // frames of the file, or its end for an offset below 1. False, with the
    // previous file kept, when it does not open.
    bool LoadLoop(const juce::String& path, int endOffset);

    void StartDecoder(int decoderPriority);
    // Stops the decoder (without limit) and drops the file.
    void ShutDown();

private:
    void run() override;
    // One decoder pass: the frames delivered, or -1 while the ring is full
    // enough.
    int DecodePass();
    void SetHold(bool hold);
    void RestartLoop(bool playing);

    juce::CriticalSection& m_mPassLock;
    std::vector<float> m_afBlock;
    float* m_apBlock[kChannels] {};
    CGRVRingBuffer<float> m_Ring { kChannels, kRingFrames };
    CAudioFilePlayerPcmOutput m_Player { kChannels };
    std::unique_ptr<CAudioPlayerInput> m_pSource;
    double m_dLoopEnd = 0.0;
    juce::CriticalSection m_mRingLock;
    std::atomic<bool> m_bHold { false };
    std::atomic<bool> m_bPlaying { false };
    unsigned m_uFramesSinceWake = 0;
    // How the callback wakes the decoder: never the thread's own event.
    CTUWorkerWake m_wake;
};
