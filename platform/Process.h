#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Starts a program with the given arguments and the current environment,
// without a shell (every argument reaches the program exactly as given), and
// does not wait for it. A program given as a path is started from that path;
// a bare name is looked up in PATH only when searchPath is set. False when
// the program could not be started.
bool startProcess(const juce::String& program, const juce::StringArray& arguments, bool searchPath);
} // namespace platform
