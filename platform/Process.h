#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Starts the executable as a separate process with the arguments as its
// argument vector (the program's own path goes first, as usual). No shell
// and no search of PATH is involved: the executable must be an absolute path
// to an executable file, and no argument is ever interpreted. The process
// runs on its own; a background thread collects its exit status so it leaves
// no zombie. False when the file is not an executable or the process could
// not be started.
bool launchDetached(const juce::File& executable, const juce::StringArray& arguments);

// The same for a desktop helper known by name only (such as "xdg-open"),
// looked up in PATH. The name must not contain a path separator; the
// arguments are still passed as they are, never through a shell.
bool launchDetachedFromPath(const juce::String& programName, const juce::StringArray& arguments);

// Hands the target (a web address or a full path) to the desktop's helper
// "xdg-open", started detached, as its one argument: never through a shell,
// so quotes, "$" and blanks are only characters. False for an empty target,
// one that starts with "-" or holds a control character, or when the helper
// could not be started.
bool openWithDesktop(const juce::String& target);

// Opens a web address in the desktop's default browser (through "xdg-open",
// started detached). Only a well-formed http or https address with a host
// and no blank or control character is passed on; false for anything else or
// when the helper could not be started.
bool openInDefaultBrowser(const juce::String& address);

// Opens an existing file or folder with the desktop's default application
// (the same helper). False when it does not exist or the helper could not be
// started.
bool openWithDefaultApplication(const juce::File& file);
} // namespace platform
