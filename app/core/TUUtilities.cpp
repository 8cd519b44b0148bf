/*
 * Decides what kind of library item a file becomes, builds the product's folder paths, picks
 * localized texts, compares versions and starts the update checker. The extension lists and
 * program type names below feed both the test for accepting a file and the one that names its
 * kind, so a new format has to be added there. The two function pointers are the mutable state
 * here: they start as null, and until they are installed content sniffing is skipped and the user
 * name is empty. Localized texts and the rhythm pattern folder come from the resource singleton,
 * with a fallback while it has no instance.
 */
#include "app/core/TUUtilities.h"

#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "platform/Bundle.h"
#include "platform/Process.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstring>

namespace
{
// Serves as a folder name, as the fallback application name and as the checker's first argument.
// That argument line is split at spaces, so a space in this word would shift the mode word that
// follows it.
constexpr const char* kProductName = "Tumbra";
constexpr const char* kVersion = "3.05.0";
constexpr const char* kCompanyFolder = "NORB";

// Atomic, so one thread may install a function while another reads it. Callers load the pointer
// once into a local, so the null test and the call see the same value.
std::atomic<CTUUtilities::FileKindFunction> fileKindFunction { nullptr };
std::atomic<CTUUtilities::UsernameFunction> usernameFunction { nullptr };

// Matched against an item's type letter for letter, so "effect" is not in the list.
const juce::StringArray guitarProgramTypes { "Effect", "EffectEx", Tumbra::LibItemAttrTypeEffect300 };
const juce::StringArray qxrProgramTypes { "QXR", "QXR_200", Tumbra::LibItemAttrTypeQXR300, "GRem" };

// The extension with its dot, lower-cased: extensions compare without case.
juce::String extensionOf(const juce::File& file)
{
    return file.getFileExtension().toLowerCase();
}

// The path is returned whether or not the folder exists; create merely requests the folder first,
// and a failure to make it is not reported.
juce::String productMusicSubFolder(const char* name, bool create)
{
    const auto path = CGRVPath::GetMusicFolderPath(false, kCompanyFolder, kProductName) + "/" + name;
    if (create)
        CGRVPath::MakeDirectoryRecursively(path);
    return path;
}

// The application object's name and version when one runs, else our own.
juce::String applicationName()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationName();
    return kProductName;
}

juce::String applicationVersion()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        return app->getApplicationVersion();
    return kVersion;
}

// Reads the digits up to the first other character: "05" gives 5, "3b2" gives 3, and "beta" or an
// empty part gives 0.
int leadingInteger(const juce::String& text)
{
    return text.initialSectionContainingOnly("0123456789").getIntValue();
}
} // namespace

// Every song kind the players read: MP4 files of AAC or Apple Lossless under
// any of their names, and bare AAC streams.
const juce::StringArray CTUUtilities::m_asFileExtForMusic { ".aif", ".aiff", ".wav", ".wave", ".mp3", ".m4a", ".mp4", ".aac" };
const juce::StringArray CTUUtilities::m_asFileExtForEffect { ".tug" };
const juce::StringArray CTUUtilities::m_asFileExtForQXR { ".qxr" };

void CTUUtilities::SetFileKindFunction(FileKindFunction function)
{
    fileKindFunction = function;
}

void CTUUtilities::SetUsernameFunction(UsernameFunction function)
{
    usernameFunction = function;
}

// Judges by the extension alone and never opens the file. An empty itemType stands for every kind,
// so each test below also passes when any is set.
bool CTUUtilities::IsFileAcceptableForType(const juce::File& file, const juce::String& itemType)
{
    const auto extension = extensionOf(file);
    const bool any = itemType.isEmpty();
    const bool music = any || itemType == "Music";
    if (music && (extension == FileExtSuloSet || m_asFileExtForMusic.contains(extension)))
        return true;
    if ((any || guitarProgramTypes.contains(itemType)) && m_asFileExtForEffect.contains(extension))
        return true;
    if ((any || qxrProgramTypes.contains(itemType)) && m_asFileExtForQXR.contains(extension))
        return true;
    // An XML file's kind shows only in its content, so it passes just when no particular type is
    // asked for; GetFileType reads the root to settle it.
    return any && extension == ".xml";
}

juce::String CTUUtilities::GetFileType(const juce::File& file)
{
    const auto extension = extensionOf(file);
    if (extension == FileExtSuloSet || m_asFileExtForMusic.contains(extension))
        return "Music";
    if (m_asFileExtForEffect.contains(extension))
        return "Effect";
    if (m_asFileExtForQXR.contains(extension))
        return "QXR";
    // Reached only when the extension settled nothing, which spares known files the sniffing. It
    // precedes the XML step, so a file recognized as audio is "Music" even if it is named ".xml".
    if (const auto fileKind = fileKindFunction.load(); fileKind != nullptr
        && fileKind(file.getFullPathName()).isNotEmpty())
        return "Music";
    if (extension == ".xml")
    {
        // Only the root's attributes matter; no program file comes near this.
        constexpr std::size_t kMaxProgramBytes = 16 * 1024 * 1024;
        // The size limit bounds what is read; a null root ends in the empty type, the same answer
        // as for an unknown file.
        const auto root = CGRVXmlFile::Read(file, kMaxProgramBytes);
        if (root == nullptr)
            return {};
        const auto type = root->getStringAttribute("Type");
        if (type.equalsIgnoreCase("Effect"))
            return "Effect";
        if (type.equalsIgnoreCase("QXR"))
            return "QXR";
    }
    return {};
}

juce::String CTUUtilities::removeExtention(const juce::String& name)
{
    // At most one extension goes: "a.mp3.wav" becomes "a.mp3". The text is not trimmed, so "a.mp3
    // " with its trailing space comes back unchanged.
    for (const char* extension : { ".aif", ".aiff", ".wav", ".wave", ".mp3", ".m4a", ".mp4", ".aac", ".wma", ".pcm" })
        if (name.endsWithIgnoreCase(extension))
            return name.dropLastCharacters(static_cast<int>(std::strlen(extension)));
    return name;
}

juce::String Tumbra::removeAudioFileExtension(const juce::String& name)
{
    const juce::String trimmed = name.trimEnd();
    // Unlike CTUUtilities::removeExtention, this list leaves ".pcm" in place. White space is
    // trimmed before the match but not after the cut, so "Take 1 .wav" keeps the space after the
    // 1.
    for (const char* extension : { ".aiff", ".aif", ".wave", ".wav", ".mp3", ".m4a", ".mp4", ".aac", ".wma" })
        if (trimmed.endsWithIgnoreCase(extension))
            return trimmed.dropLastCharacters(static_cast<int>(std::strlen(extension)));
    return trimmed;
}

juce::String CTUUtilities::GetMusicFolderPath(bool create)
{
    return CGRVPath::GetMusicFolderPath(create, kCompanyFolder, kProductName);
}

juce::String CTUUtilities::GetMyRecordingsFolderPath(bool create)
{
    return productMusicSubFolder("My Recordings", create);
}

juce::String CTUUtilities::getSuloSetFolderPath(bool create)
{
    return productMusicSubFolder("Sulo Set", create);
}

juce::String CTUUtilities::GetMyRippingsFolderPath(bool create)
{
    return productMusicSubFolder("My Rippings", create);
}

juce::String CTUUtilities::GetPresetRhythmPatternFolderPath()
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetFullPath("Rhythm Patterns", {}) : juce::String();
}

// Three cases fall through to the text attribute: an empty key, no resource instance, and a key
// whose localized text is empty.
juce::String CTUUtilities::GetLocalizedName(const juce::XmlElement& element, const juce::String& keyAttribute,
                                            const juce::String& textAttribute)
{
    const auto key = element.getStringAttribute(keyAttribute);
    if (key.isNotEmpty())
        if (auto* resources = CGRVResource::sm_pInstance)
            if (auto text = resources->GetLocalizedString(key); text.isNotEmpty())
                return text;
    return element.getStringAttribute(textAttribute);
}

juce::String CTUUtilities::localizeMenuBar(const juce::XmlElement& menu)
{
    auto* resources = CGRVResource::sm_pInstance;
    const auto language = resources != nullptr ? resources->GetLocalizedString("Language") : juce::String();
    const auto japanese = menu.getStringAttribute("Japanese");
    // An element without a "Japanese" text shows its "Name" even under the Japanese interface.
    if (language == "ja" && japanese.isNotEmpty())
        return japanese.trimStart();
    return menu.getStringAttribute("Name");
}

juce::Justification CTUUtilities::GetJustificationByValueType(const juce::String& valueType)
{
    if (valueType == "Time" || valueType == "Int" || valueType == "Float")
        return juce::Justification::centredRight;
    return juce::Justification::centredLeft;
}

juce::String CTUUtilities::TranslateLinefeed(const juce::String& text)
{
    return text.replace("##", "\n");
}

juce::XmlElement* CTUUtilities::CreateDragSourceDescriptionToXml(const juce::String& text)
{
    // The caller owns the released element and must delete it; it is null when Parse yields none.
    return CGRVXmlFile::Parse(text).release();
}

// A plain sum, not the extent of the desktop: two displays 1920 wide add up to 3840 even when one
// stands above the other. The height is summed the same way.
int CTUUtilities::GetAllMonitorDisplayAreaWidth()
{
    int width = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        width += display.totalArea.getWidth();
    return width;
}

int CTUUtilities::GetAllMonitorDisplayAreaHeight()
{
    int height = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        height += display.totalArea.getHeight();
    return height;
}

// Equal versions give true, so to learn whether a is strictly newer, call it with the arguments
// swapped and look for false.
bool CTUUtilities::compareVersions(const juce::String& a, const juce::String& b)
{
    auto partsA = split(a.trim(), ".");
    auto partsB = split(b.trim(), ".");
    // Joins the parts and reads the leading digits as one number: "0.0" becomes "00", which is 0,
    // and so returns true whatever b is. An a that starts with a letter ends here too.
    if (partsA.joinIntoString({}).initialSectionContainingOnly("0123456789").getLargeIntValue() == 0)
        return true;

    // Pads the shorter list with zeros, so "3.5" against "3.05.0" compares 3, 5, 0 with 3, 5, 0.
    const int count = std::max(partsA.size(), partsB.size());
    while (partsA.size() < count)
        partsA.add("0");
    while (partsB.size() < count)
        partsB.add("0");
    for (int i = 0; i < count; ++i)
    {
        const int valueA = leadingInteger(partsA[i]);
        const int valueB = leadingInteger(partsB[i]);
        // The first differing part decides, as a number and not as text: "3.10" is newer than
        // "3.9" because 10 > 9.
        if (valueA != valueB)
            return valueA > valueB;
    }
    return true;
}

juce::StringArray CTUUtilities::split(const juce::String& text, const juce::String& separator)
{
    return CGRVStringAssistance::split(text, separator);
}

void CTUUtilities::Swap16ArrayIfNeeded(void*, int)
{
}

juce::File CTUUtilities::GetNORBSoftwareUpdatePath()
{
    return platform::Bundle::main().folder().getChildFile(
        "Contents/Resources/Norb Software Update.app/Contents/Resources/norbsoftwareupdate.app/Contents/MacOS/"
        "norbsoftwareupdate");
}

bool CTUUtilities::OpenNORBSoftwareUpdate(bool verbose)
{
    const juce::String arguments = juce::String(kProductName) + (verbose ? " verbose" : " silent");
    // Splitting at the spaces yields two arguments, such as "Tumbra" and "silent".
    return platform::launchDetached(GetNORBSoftwareUpdatePath(), juce::StringArray::fromTokens(arguments, " ", ""));
}

juce::String CTUUtilities::getApplicationDescription(bool forRecording)
{
    if (forRecording)
        return applicationName() + " " + applicationVersion() + " Recording";
    return "NORB " + applicationName() + " ver." + applicationVersion() + " ("
           + juce::SystemStats::getOperatingSystemName() + ")";
}

juce::String CTUUtilities::getApplicationUsername()
{
    const auto username = usernameFunction.load();
    return username != nullptr ? username() : juce::String();
}

juce::String CTUUtilities::getLAMEApplicationPath()
{
    return platform::Bundle::main().folder().getFullPathName() + "/Contents/Resources/lame";
}

// Built from the constant here, whereas getApplicationDescription prefers the version of the
// running application object.
juce::String CTUGetVersion::getVersion(bool full)
{
    const juce::String version(kVersion);
    return full ? version : version.upToLastOccurrenceOf(".", false, false);
}

juce::String CTUGetVersion::getVersionWithVersionString(bool full)
{
    return "Version " + getVersion(full);
}

bool TUCocoaInit()
{
    return true;
}
