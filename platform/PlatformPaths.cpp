/*
 * Finds the user's folders, login name and executable by trying sources in order and taking the
 * first that gives a non-empty string. An empty string means "not found" throughout, so the
 * helpers pass it up and the caller moves on to its next source. The XDG folders fall back on
 * homeFolder(), which itself goes from the environment to the password database. Nothing is
 * cached: each call reads its sources again.
 */
#include "platform/PlatformPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>

namespace platform
{
namespace
{
const passwd* passwordEntry()
{
    // The entry lives in static storage that a later password lookup may overwrite, so callers
    // copy the strings out at once. Null when the effective user has no entry.
    return getpwuid(geteuid());
}

juce::String environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
}

// An XDG base folder must be absolute; a relative value is ignored.
juce::String absoluteOrEmpty(const juce::String& path)
{
    return path.startsWithChar('/') ? path : juce::String();
}

juce::String withoutTrailingSeparator(juce::String path)
{
    // The length test keeps the root folder: "/music//" becomes "/music", but "/" stays "/".
    while (path.length() > 1 && path.endsWithChar('/'))
        path = path.dropLastCharacters(1);
    return path;
}

// The value of one entry of user-dirs.dirs: a line such as
//   XDG_MUSIC_DIR="$HOME/Music"
juce::String userDirsEntry(const juce::String& key)
{
    juce::String configHome = absoluteOrEmpty(environment("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = homeFolder() + "/.config";

    const juce::File file(configHome + "/user-dirs.dirs");
    if (!file.existsAsFile())
        return {};

    juce::StringArray lines;
    file.readLines(lines);
    for (auto line : lines)
    {
        line = line.trim();
        // The "=" is part of the match, so a key that merely begins another key's name does not
        // take its line.
        if (line.startsWithChar('#') || !line.startsWith(key + "="))
            continue;

        auto value = line.fromFirstOccurrenceOf("=", false, false).trim().unquoted();
        // Drops the five characters of "$HOME" and keeps the slash: with home "/home/ann",
        // "$HOME/Music" becomes "/home/ann/Music".
        if (value.startsWith("$HOME"))
            value = homeFolder() + value.substring(5);
        // The first matching line decides; a relative value there gives empty, and userFolder goes
        // on to the default name.
        return absoluteOrEmpty(value);
    }
    return {};
}
// One of the XDG user folders: the variable, its user-dirs.dirs entry, or the
// folder of the default name in the home folder.
juce::String userFolder(const char* key, const char* defaultName)
{
    if (auto folder = absoluteOrEmpty(environment(key)); folder.isNotEmpty())
        return withoutTrailingSeparator(folder);
    if (auto folder = userDirsEntry(key); folder.isNotEmpty())
        return withoutTrailingSeparator(folder);
    return homeFolder() + "/" + defaultName;
}
} // namespace

juce::String loginName()
{
    // The password database comes before the variables here, the reverse of homeFolder().
    if (const auto* entry = passwordEntry(); entry != nullptr && entry->pw_name != nullptr)
        return juce::String::fromUTF8(entry->pw_name);

    for (const char* name : { "LOGNAME", "USER" })
        if (auto value = environment(name); value.isNotEmpty())
            return value;

    return {};
}

juce::String homeFolder()
{
    if (auto home = environment("HOME"); home.isNotEmpty())
        return withoutTrailingSeparator(home);

    if (const auto* entry = passwordEntry(); entry != nullptr && entry->pw_dir != nullptr)
        return withoutTrailingSeparator(juce::String::fromUTF8(entry->pw_dir));

    return {};
}

juce::String userApplicationDataFolder()
{
    if (auto dataHome = absoluteOrEmpty(environment("XDG_DATA_HOME")); dataHome.isNotEmpty())
        return withoutTrailingSeparator(dataHome);
    return homeFolder() + "/.local/share";
}

juce::String userCacheFolder()
{
    if (auto cacheHome = absoluteOrEmpty(environment("XDG_CACHE_HOME")); cacheHome.isNotEmpty())
        return withoutTrailingSeparator(cacheHome);
    return homeFolder() + "/.cache";
}

juce::String systemApplicationDataFolder()
{
    return "/usr/local/share";
}

juce::String musicFolder()
{
    return userFolder("XDG_MUSIC_DIR", "Music");
}

juce::String desktopFolder()
{
    return userFolder("XDG_DESKTOP_DIR", "Desktop");
}

juce::String executablePath()
{
    char buffer[PATH_MAX + 1] = {};
    const auto length = readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the length it returned bounds the text.
    return juce::String::fromUTF8(buffer, static_cast<int>(length));
}
} // namespace platform
