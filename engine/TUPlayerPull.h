#pragma once

// What the audio callback takes from a player in every pass: the song
// player, the audition riff player and the drum loop player each implement
// it. All at 44,100 Hz, on the device's real-time thread, under the device
// manager's lock.
//
// A pull fills both planes (left, right) with exactly frames frames: audio
// where the player has it, silence for the rest, never stale samples. A
// player that is stopped, paused, held while its ring is reset or busy
// repositioning gives silence and consumes nothing. The pull reads only from
// memory the player's own thread filled beforehand: it does not decode, read
// files, allocate or wait for the message thread; the only lock it takes is
// the player's own short ring lock. After 1,024 or more frames pulled since
// the last wake-up it wakes the player's filling thread.
class CTUPlayerPull
{
public:
    virtual ~CTUPlayerPull() = default;

    virtual void Process(float** planes, int frames) = 0;
    // After Process, for the song: how much of each of its frames is the
    // canceled song (0 … 1), or null when the player does not say.
    virtual const float* GetIsolationShares(int) { return nullptr; }
};
