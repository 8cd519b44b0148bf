#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace Tumbra
{
inline constexpr const char* LibItemAttrTypeEffect300 = "Effect_300";
inline constexpr const char* LibItemAttrTypeQXR300 = "QXR_300";
} // namespace Tumbra

// Set files: one song item with its markers and programs.
inline constexpr const char* FileExtSuloSet = ".suloset";

// The main application's small shared rules: which files become which kind of
// library item, the product's music folders, localized names and captions,
// version comparison and the start of the background update checker.
// Stateless, except for the two neighbour services installed at start-up.
class CTUUtilities
{
public:
    CTUUtilities() = delete;

    static const juce::StringArray m_asFileExtForMusic;
    static const juce::StringArray m_asFileExtForEffect;
    static const juce::StringArray m_asFileExtForQXR;

    // The audio-file layer's content sniffer: the audio format a file's first
    // bytes show ("MP3", "WAVE", ...), empty when none. Until it is installed,
    // no file counts as audio by its content.
    using FileKindFunction = juce::String (*)(const juce::String& path);
    static void SetFileKindFunction(FileKindFunction function);
    // The online account's user name; empty until installed.
    using UsernameFunction = juce::String (*)();
    static void SetUsernameFunction(UsernameFunction function);

    static bool IsFileAcceptableForType(const juce::File& file, const juce::String& itemType);
    // "Music", "Effect", "QXR" or empty.
    static juce::String GetFileType(const juce::File& file);
    // The name without its audio extension, when it has one.
    static juce::String removeExtention(const juce::String& name);

    static juce::String GetMusicFolderPath(bool create);
    static juce::String GetMyRecordingsFolderPath(bool create);
    static juce::String getSuloSetFolderPath(bool create);
    static juce::String GetMyRippingsFolderPath(bool create);
    static juce::String GetPresetRhythmPatternFolderPath();

    // The localized text of the element's key attribute, or else its text attribute.
    static juce::String GetLocalizedName(const juce::XmlElement& element, const juce::String& keyAttribute,
                                         const juce::String& textAttribute);
    // A menu element's caption: "Japanese" under the Japanese interface, "Name" otherwise.
    static juce::String localizeMenuBar(const juce::XmlElement& menu);
    static juce::Justification GetJustificationByValueType(const juce::String& valueType);
    // Every "##" of a localized text becomes a line feed.
    static juce::String TranslateLinefeed(const juce::String& text);
    [[nodiscard]] static juce::XmlElement* CreateDragSourceDescriptionToXml(const juce::String& text);
    static int GetAllMonitorDisplayAreaWidth();
    static int GetAllMonitorDisplayAreaHeight();

    // True when version a is the same as or newer than b ("3.5" against
    // "3.05.0" is the same; an empty or all-zero a always counts as newer).
    static bool compareVersions(const juce::String& a, const juce::String& b);
    static juce::StringArray split(const juce::String& text, const juce::String& separator);
    static void Swap16ArrayIfNeeded(void* memory, int count);

    // Starts the background update checker inside the application bundle with
    // the product word and "verbose" or "silent". Never starts a program from
    // anywhere else; false when it could not be started.
    static bool OpenNORBSoftwareUpdate(bool verbose);
    // The checker's place inside the application bundle.
    static juce::File GetNORBSoftwareUpdatePath();

    static bool isPlugin() { return false; }
    // "Tumbra 3.05.0 Recording", or "NORB Tumbra ver.3.05.0 (<system>)".
    static juce::String getApplicationDescription(bool forRecording);
    static juce::String getApplicationUsername();
    static juce::String getLAMEApplicationPath();
};

namespace Tumbra
{
// The name without a trailing audio extension (".aif", ".aiff", ".wav",
// ".wave", ".mp3", ".m4a", ".mp4", ".aac", ".wma", any letter case), trailing white space
// trimmed first: the display name of an imported song without a title.
juce::String removeAudioFileExtension(const juce::String& name);
} // namespace Tumbra

class CTUGetVersion
{
public:
    // "3.05.0", or without the last part "3.05".
    static juce::String getVersion(bool full);
    static juce::String getVersionWithVersionString(bool full);
};

// Prepares the platform's application environment; nothing is needed where
// the framework runs the main loop itself. Returns whether it is ready.
bool TUCocoaInit();
