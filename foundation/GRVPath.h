#pragma once

#include <juce_core/juce_core.h>

// The login (short) name of the user running the process; empty when unknown.
juce::String GetUserName();

// Folder paths shared by all programs of the product family. Paths are plain
// texts with "/" as separator and no trailing separator.
class CGRVPath
{
public:
    // The application-data folder: the user's own when forUser is set,
    // otherwise the one shared by all users, followed by the non-empty
    // sub-folders. With create set, every folder on the path is made.
    static juce::String GetApplicationDataPath(bool forUser, bool create,
                                               const juce::String& subFolder1,
                                               const juce::String& subFolder2);

    // The user's music folder followed by the non-empty sub-folders.
    static juce::String GetMusicFolderPath(bool create, const juce::String& subFolder1,
                                           const juce::String& subFolder2);

    // Creates every folder along the path, shortest prefix first, each with
    // mode 0755. The last component is always made a folder. Failures (the
    // folder exists, no permission) are ignored.
    static void MakeDirectoryRecursively(const juce::String& path);

    // The first name "<base><n><extension>", n counting up from firstNumber,
    // that names nothing in the folder. Only the name is returned.
    static juce::String GetUniqueNameByNumbering(const juce::String& folder,
                                                 const juce::String& baseName,
                                                 const juce::String& extension,
                                                 int firstNumber);

    // The most names GetUniqueNameByNumbering tries before it gives up and
    // returns an empty name (a folder can only be that full by mistake).
    static constexpr int kMaxNumberingAttempts = 1000000;
};

class CGRVStringAssistance
{
public:
    // The parts of the text between occurrences of the separator (matched
    // without regard to case), each trimmed; empty parts are dropped.
    static juce::StringArray split(const juce::String& text, const juce::String& separator);
};

class CGRVTranslateString
{
public:
    // The file-system path of a file URL, percent escapes decoded; empty when
    // the text is not a URL.
    static juce::String removeSchemeFromURL(const juce::String& url);
};
