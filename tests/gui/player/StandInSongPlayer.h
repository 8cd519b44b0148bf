/*
 * Keeps the state of a song player in plain public fields with no audio behind them, so a test can
 * set any state directly and read back what the code under test did. The setters clamp times to
 * the song and then settle a, b and position against each other, so length has to be set first, as
 * loadSong does. Stop, StopRecording, ClearSong and SetSong also append their names to calls,
 * which lets a test check their order. Here loadSong alone calls the listeners; the setters change
 * state silently.
 */
#pragma once

#include "gui/player/PlayerAreaPlayer.h"

#include <algorithm>
#include <vector>

namespace playertest
{
// A song player that keeps the loop, the position and the repeat mode with
// the player's own limits: positions within the song, A never after B, a
// seek at or after B going to A while the loop repeats.
class StandInSongPlayer : public Tumbra::PlayerAreaPlayer
{
public:
    StandInSongPlayer() { instance = this; }
    ~StandInSongPlayer() override { instance = nullptr; }

    // A song of that length from that file becomes current and the
    // listeners hear of it.
    void loadSong(const juce::String& songPath, double seconds)
    {
        path = songPath;
        length = seconds;
        loaded = true;
        // The loop goes back to the whole song, but abEnabled, repeatMode, tempo and pitch carry
        // over from the song before.
        a = 0.0;
        b = length;
        position = 0.0;
        // Runs last, so a listener already reads the new song. It walks the live vector, so a
        // callback must not add or remove listeners.
        for (auto* l : listeners)
            l->OnTUAudioPlayerManagerSongChanged();
    }

    bool isSongEmpty(bool) override { return !loaded; }
    juce::String getSongPath() override { return loaded ? path : juce::String(); }
    bool isInPreview() override { return preview; }
    int GetPlayingStatus() override { return status; }
    double GetTotalTimeAsSecond() override { return loaded ? length : 0.0; }
    double GetCurPositionAsSecond() override { return position; }
    void SetCurPositionBySecond(double t) override
    {
        // With length 10, a 2, b 6 and the loop repeating, a seek to 6 or to 50 lands on 2, while
        // a seek to 1 stays before the loop.
        t = clampToSong(t);
        position = loopRepeats() && t >= b ? a : t;
    }
    bool IsABEnabled() override { return abEnabled; }
    void EnableAB(bool enabled) override
    {
        // Set ahead of the early return, so enabling an enabled loop still restores mode 2 after
        // SetRepeatMode changed it.
        repeatMode = enabled ? 2 : 0;
        if (enabled == abEnabled)
            return;
        abEnabled = enabled;
        if (enabled && (position < a || position >= b))
            position = a;
    }
    double GetABStartPositionAsSecond() override { return a; }
    double GetABEndPositionAsSecond() override { return b; }
    void SetABStartPositionBySecond(double t) override
    {
        // A start beyond B lands a second before it, but not below zero: with b at 5, asking for 8
        // gives 4.
        a = clampToSong(t);
        if (t > b)
            a = std::max(0.0, b - 1.0);
        // Seeking to the same position sends a playhead at or after b to the new a.
        if (abEnabled)
            SetCurPositionBySecond(position);
    }
    double SetABEndPositionBySecond(double t, bool keepPlayheadInside) override
    {
        // Here the moved end gives way: a B before A lands on A, and the result tells the caller
        // where it ended up.
        b = std::max(clampToSong(t), a);
        if (keepPlayheadInside && abEnabled && position > b)
            position = a;
        return b;
    }
    double SetABStartPositionByPercent(double p) override
    {
        SetABStartPositionBySecond(p / 100.0 * length);
        // Computed from the settled a, so it can differ from p: with length 40 and b at 20, 75
        // percent asks for 30, gets 19 and returns 47.5.
        return length > 0.0 ? a / length * 100.0 : 0.0;
    }
    double SetABEndPositionByPercent(double p) override
    {
        SetABEndPositionBySecond(p / 100.0 * length, true);
        return length > 0.0 ? b / length * 100.0 : 0.0;
    }
    void SetRepeatMode(int mode) override
    {
        if (mode >= 0 && mode <= 2)
            repeatMode = mode;
    }
    double GetTempoRatio() override { return tempo; }
    void SetTempoRatio(double r) override { tempo = std::clamp(r, 0.5, 1.5); }
    double GetPitchRatio() override { return pitch; }
    void SetPitchRatio(double r) override { pitch = r; }
    int GetRecordingStatus() override { return recordingStatus; }
    bool IsAutoChangeEnabled() override { return autoChange; }
    juce::Uuid GetSongID() override { return loaded ? songID : juce::Uuid::null(); }
    void Stop() override
    {
        calls.add("Stop");
        status = kStopped;
    }
    void StopRecording() override
    {
        calls.add("StopRecording");
        recordingStatus = kStopped;
    }
    void ClearSong() override
    {
        calls.add("ClearSong");
        // Path, length, loop and position keep their values; the getters for path, length and ID
        // hide theirs through loaded.
        loaded = false;
    }
    void SetSong(CTUItemData* item) override
    {
        calls.add("SetSong");
        songItem = item;
    }

    void addListener(Tumbra::PlayerAreaPlayerListener* l) override { listeners.push_back(l); }
    void removeListener(Tumbra::PlayerAreaPlayerListener* l) override
    {
        // Takes out one entry, so a listener added twice needs two removals; an unknown one is
        // ignored.
        const auto found = std::find(listeners.begin(), listeners.end(), l);
        if (found != listeners.end())
            listeners.erase(found);
    }

    juce::String path;
    double length = 0.0;
    bool loaded = false;
    bool preview = false;
    int status = kStopped;
    double position = 0.0;
    bool abEnabled = false;
    double a = 0.0;
    double b = 0.0;
    int repeatMode = 0;
    double tempo = 1.0;
    double pitch = 1.0;
    int recordingStatus = kStopped;
    bool autoChange = false;
    juce::Uuid songID = juce::Uuid::null();
    juce::StringArray calls;
    CTUItemData* songItem = nullptr;
    std::vector<Tumbra::PlayerAreaPlayerListener*> listeners;

private:
    bool loopRepeats() const { return abEnabled && repeatMode == 2; }
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    double clampToSong(double t) const { return std::clamp(t, 0.0, std::max(length, 0.0)); }
};
} // namespace playertest
