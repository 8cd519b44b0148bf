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

    // Where every program of the family records the temporaries it writes
    // (see platform::recordTemporariesIn), made when missing: the
    // application's start removes what any of them left when killed.
    static juce::File GetTemporariesJournalFolder();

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

    // Names of files made from what the user or a file calls a song or a
    // program, and of downloads: such a name must stay one name inside its
    // folder. The framework takes a name starting with "~" for a home folder
    // (a name it cannot expand becomes relative to the current folder),
    // "/" and "\\" make a path, "." makes a hidden or parent name, a leading
    // "-" reads as an option to a program given the file, and a control
    // character has no place in a name.
    // The file system takes a name of at most this many bytes (UTF-8): 85
    // Japanese characters, or 63 emoji.
    static constexpr int kMaxFileNameBytes = 255;
    // What a counter that keeps a made name unique may add to it: a
    // separator and up to seven digits (kMaxNumberingAttempts).
    static constexpr int kNumberingBytes = 8;
    // Whether the character may start such a name.
    static bool IsFileNameStart(juce::juce_wchar c) noexcept;
    // Whether the character may be in such a name at all.
    static bool IsFileNameCharacter(juce::juce_wchar c) noexcept;
    // The name made to stay in its folder: characters that may not be in a
    // name become "_", the characters that may not start one are removed
    // from its start, trailing blanks and dots go, and it is cut so that
    // reservedBytes are left of kMaxFileNameBytes for what the caller adds
    // (a date, a counter, an extension); the fallback when nothing is left.
    static juce::String FileNameInFolder(const juce::String& name, const juce::String& fallback,
                                         int reservedBytes = 0);
    // The text cut to at most maxBytes bytes of UTF-8 between two
    // characters: a combining mark, a variation selector or a character
    // joined on stays with the character it belongs to.
    static juce::String CutToUTF8Bytes(const juce::String& text, int maxBytes);
    // The bytes of the text in UTF-8.
    static int UTF8Bytes(const juce::String& text) noexcept;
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
