#pragma once

class CAudioPlayerInput;

// The song the players open, by content whatever its name: a compressed
// song, then WAV, AIFF and AIFC. Null when none opens; the caller owns it.
CAudioPlayerInput* TUCreateAudioPlayerInput(const wchar_t* path);
