#pragma once

#include <string>

namespace tumbra::test
{
// Song files made by independent tools (sox, lame, ffmpeg) for the media
// tests and benchmarks. Each file is made once, by the shell command given
// ({out} stands for the file to write, {wav} for a 16-bit stereo 44.1 kHz
// WAV of the given seconds of a two-tone test signal), and kept in a cache
// folder of the build tree under a name derived from the command, so a
// changed recipe makes a new file. Returns the path, empty when the tool
// failed.
std::string mediaFixture(const std::string& fileName, const std::string& command, double wavSeconds = 1.0);
} // namespace tumbra::test
