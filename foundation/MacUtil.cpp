/*
 * Answers system questions by turning what the platform layer and the version property list report
 * into plain values. The version checks all start from GetSystemProductVersion: one path compares
 * the text as a dotted version, the others reduce it to a minor number or a packed hex value.
 * Wide-text conversion is left to CTextUtil, with buffers sized or cleared here. Nothing is
 * cached, so each version question reads the list again.
 */
#include "foundation/MacUtil.h"

#include "foundation/GRVLocalVersion.h"
#include "foundation/TextUtil.h"
#include "platform/Bundle.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cstring>
#include <vector>

void CMacUtil::GetUserLanguage(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const auto languages = platform::preferredLanguages();
    const auto first = languages.isEmpty() ? juce::String() : languages[0];
    const auto* text = first.toRawUTF8();
    // The cut is made in bytes, with one kept back for the terminator: size 3 and "english" give
    // "en".
    const auto length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

void CMacUtil::GetUserLanguages(juce::StringArray& languages)
{
    languages.addArray(platform::preferredLanguages());
}

juce::String CMacUtil::WCharToNSString(const wchar_t* text)
{
    if (text == nullptr)
        return {};
    const auto length = std::wcslen(text);
    // A code point takes at most four bytes in UTF-8, and the extra byte is the terminator that
    // the converter keeps free, so nothing is cut off.
    std::vector<char> utf8(length * 4 + 1);
    CTextUtil::WChartoUTF8(text, utf8.data(), static_cast<unsigned int>(utf8.size()));
    return juce::String::fromUTF8(utf8.data());
}

unsigned int CMacUtil::NSStringToWChar(const juce::String* text, wchar_t* buffer, unsigned int capacity)
{
    if (text == nullptr)
    {
        if (buffer != nullptr && capacity >= 1)
            buffer[0] = 0;
        return 0;
    }
    return CTextUtil::UTF8toWChar(text->toRawUTF8(), static_cast<unsigned int>(text->getNumBytesAsUTF8()),
                                  buffer, capacity);
}

bool CMacUtil::IsScrollDirectionInverted()
{
    // 0x1070 is what GetOSVersion gives for 10.7 (0x1000 + 16 * 7). Its 0 for a system outside
    // 10.x compares lower, so the answer there is false.
    return GetOSVersion() >= 0x1070;
}

juce::String CMacUtil::shortedVersionNumber(const juce::String& version)
{
    auto text = version;
    while (text.endsWith(".0"))
        text = text.dropLastCharacters(2);
    return text;
}

bool CMacUtil::greaterThanOrEqualMajorVersion(int major, int minor, int patch)
{
    return greaterThanOrEqualMajorVersion(GetSystemProductVersion(), major, minor, patch);
}

bool CMacUtil::greaterThanOrEqualMajorVersion(const juce::String& systemVersion, int major, int minor,
                                              int patch)
{
    // Both sides lose their trailing ".0" first, so that 10.11 and 10.11.0 compare equal. The
    // natural comparison takes digit runs as numbers, which puts 10.10 after 10.9.
    const auto wanted = shortedVersionNumber(juce::String::formatted("%d.%d.%d", major, minor, patch));
    const auto system = shortedVersionNumber(systemVersion.trim());
    return system.compareNatural(wanted) >= 0;
}

int CMacUtil::GetOSMinorVersion()
{
    const auto version = GetSystemProductVersion();
    return version.isEmpty() ? 7 : GetOSMinorVersion(version);
}

int CMacUtil::GetOSMinorVersion(const juce::String& systemVersion)
{
    const auto words = juce::StringArray::fromTokens(systemVersion, " \t\r\n", "");
    for (const auto& [text, minor] : { std::pair { "10.8", 8 }, { "10.9", 9 }, { "10.10", 10 }, { "10.11", 11 } })
    {
        // A whole word: 10.10 is not 10.1 and 10.10.5 is 10.10.
        for (const auto& word : words)
            if (word == text || word.startsWith(juce::String(text) + "."))
                return minor;
    }
    return 7;
}

int CMacUtil::GetOSVersion()
{
    const auto version = GetSystemProductVersion();
    if (!version.startsWith("10."))
        return 0;
    // getIntValue stops at the second dot: "10.11.6" leaves "11.6", which reads as 11 and gives
    // 0x1000 + 176 = 0x10B0.
    return 0x1000 + 16 * version.fromFirstOccurrenceOf(".", false, false).getIntValue();
}

juce::String CMacUtil::GetSystemProductVersion(const juce::File& plist)
{
    const CInfoPlistParser parser(plist.getFullPathName());
    return CInfoPlistParser::ValueForKey(parser.GetRoot(), "ProductVersion").trim();
}

float CMacUtil::GetFreeSizeInDirectory(const char* path)
{
    return static_cast<float>(platform::freeBytes(path));
}

float CMacUtil::GetFreeSizeGBInDirectory(const char* path)
{
    // Dividing by 1024 * 1024 * 1024 as a double keeps the fraction; only the quotient is narrowed
    // to float.
    return static_cast<float>(platform::freeBytes(path) / 1073741824.0);
}

bool CMacUtil::LaunchApplication(const char* path)
{
    if (path == nullptr || *path == 0)
        return false;
    const juce::File target(juce::String::fromUTF8(path));
    if (!juce::File::isAbsolutePath(juce::String::fromUTF8(path)))
        return false;
    // Only a directory counts as a bundle, and its executable must carry the bundle's own name:
    // /Applications/Foo.app starts Foo.app/Contents/MacOS/Foo. Any other absolute path is launched
    // as it is, without arguments.
    if (target.isDirectory() && target.hasFileExtension("app"))
        return platform::launchDetached(
            target.getChildFile("Contents/MacOS").getChildFile(target.getFileNameWithoutExtension()), {});
    return platform::launchDetached(target, {});
}
