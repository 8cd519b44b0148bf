#pragma once

#include <juce_core/juce_core.h>

// The few questions the programs ask the operating system directly: the
// user's preferred languages, wide-text conversions for the platform's
// strings (juce::String here), the operating system's version, the free
// space of a volume and the launch of another program.
class CMacUtil
{
public:
    // The user's most preferred language ("en", "ja") as ASCII, copied with
    // the bounded C-string rule (at most size - 1 bytes, always terminated
    // when size > 0); empty when no language is set.
    static void GetUserLanguage(char* buffer, int size);
    // Appends the user's preferred languages, most preferred first.
    static void GetUserLanguages(juce::StringArray& languages);

    static juce::String WCharToNSString(const wchar_t* text);
    // The text into a wide buffer of the given capacity (terminated); for no
    // text, an empty text and 0. Returns the length written.
    static unsigned int NSStringToWChar(const juce::String* text, wchar_t* buffer, unsigned int capacity);

    // Whether content follows the fingers when scrolling. No such setting
    // exists here, so the answer depends on the system's version alone.
    static bool IsScrollDirectionInverted();

    // Removes ".0" from the end again and again (10.11.0 -> 10.11, 10.0.0 -> 10).
    static juce::String shortedVersionNumber(const juce::String& version);
    // Whether the system's version is at least major.minor.patch.
    static bool greaterThanOrEqualMajorVersion(int major, int minor, int patch);
    // The same for a given system version text.
    static bool greaterThanOrEqualMajorVersion(const juce::String& systemVersion, int major, int minor,
                                               int patch);
    // The minor release of a 10.x system (8 to 11), 7 for any other or an
    // unreadable version.
    static int GetOSMinorVersion();
    static int GetOSMinorVersion(const juce::String& systemVersion);
    // 0x1000 + 16 * minor on a 10.x system; 0 on any other system.
    static int GetOSVersion();

    // The system's "ProductVersion" as its version property list records it;
    // empty when the list cannot be read (as on every system but the one it
    // belongs to).
    static juce::String GetSystemProductVersion(const juce::File& plist = juce::File(kSystemVersionPlist));
    static constexpr const char* kSystemVersionPlist = "/System/Library/CoreServices/SystemVersion.plist";

    // The free bytes of the file system that holds the UTF-8 path; 0 when
    // it cannot be read. The GB form is in gibibytes.
    static float GetFreeSizeInDirectory(const char* path);
    static float GetFreeSizeGBInDirectory(const char* path);

    // Starts another program: an absolute path to an executable or to an
    // application bundle ("<Name>.app", whose Contents/MacOS/<Name> runs).
    // Never through a shell; a bare name is not looked up anywhere. False
    // when nothing could be started.
    static bool LaunchApplication(const char* path);
};
