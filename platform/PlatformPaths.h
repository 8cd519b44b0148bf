#pragma once

#include <juce_core/juce_core.h>

// Where the user's folders are on this system. The programs were laid out for
// a system that keeps user folders under "/Users/<login>" and per-user
// application data under "Library/Application Support"; these functions give
// the equivalent places of a freedesktop system.
namespace platform
{
// The login (short) name of the user running the process; empty when unknown.
juce::String loginName();

// The user's home folder: $HOME, or the password database's entry.
juce::String homeFolder();

// The user's application-data folder: $XDG_DATA_HOME, or ~/.local/share.
juce::String userApplicationDataFolder();

// The user's cache folder for temporary files: $XDG_CACHE_HOME, or ~/.cache.
juce::String userCacheFolder();

// The application-data folder shared by all users.
juce::String systemApplicationDataFolder();

// The user's music folder: $XDG_MUSIC_DIR, the XDG_MUSIC_DIR entry of
// user-dirs.dirs, or ~/Music.
juce::String musicFolder();

// The user's desktop folder: $XDG_DESKTOP_DIR, the XDG_DESKTOP_DIR entry of
// user-dirs.dirs, or ~/Desktop.
juce::String desktopFolder();

// The absolute path of the running executable.
juce::String executablePath();
} // namespace platform
