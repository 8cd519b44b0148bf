/*
 * Builds folder paths as plain text, creates them on request, and turns outside text into parts,
 * paths and file names. Base folders come from the platform layer, and the sub-folders are
 * appended before anything is made with mkdir. FileNameInFolder filters characters first and then
 * relies on CutToUTF8Bytes, which counts bytes because the file system's limit is in bytes. No
 * state is kept between calls; a failure shows as an empty text or a fallback, or not at all when
 * making folders.
 */
#include "foundation/GRVPath.h"

#include "platform/PlatformPaths.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace
{
juce::String appendSubFolders(juce::String path, const juce::String& subFolder1,
                              const juce::String& subFolder2)
{
    // Empty names are skipped so that no doubled or trailing "/" appears: "NORB" and "" add just
    // "/NORB".
    for (const auto* subFolder : { &subFolder1, &subFolder2 })
        if (subFolder->isNotEmpty())
            path << "/" << *subFolder;
    return path;
}

bool pathExists(const juce::String& path)
{
    struct stat status {};
    return stat(path.toRawUTF8(), &status) == 0;
}
} // namespace

juce::String GetUserName()
{
    return platform::loginName();
}

juce::String CGRVPath::GetApplicationDataPath(bool forUser, bool create,
                                              const juce::String& subFolder1,
                                              const juce::String& subFolder2)
{
    const auto base = forUser ? platform::userApplicationDataFolder()
                              : platform::systemApplicationDataFolder();
    const auto path = appendSubFolders(base, subFolder1, subFolder2);
    if (create)
        MakeDirectoryRecursively(path);
    return path;
}

juce::String CGRVPath::GetMusicFolderPath(bool create, const juce::String& subFolder1,
                                          const juce::String& subFolder2)
{
    const auto path = appendSubFolders(platform::musicFolder(), subFolder1, subFolder2);
    if (create)
        MakeDirectoryRecursively(path);
    return path;
}

void CGRVPath::MakeDirectoryRecursively(const juce::String& path)
{
    const std::string text = path.toStdString();
    // Starts at 1 because the prefix before a leading "/" is empty. "/a/b" makes "/a" here and
    // "/a/b" after the loop.
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i] == '/')
            mkdir(text.substr(0, i).c_str(), 0755);
    if (!text.empty())
        mkdir(text.c_str(), 0755);
}

juce::String CGRVPath::GetUniqueNameByNumbering(const juce::String& folder,
                                                const juce::String& baseName,
                                                const juce::String& extension, int firstNumber)
{
    // Wider than the parameter, so counting up from a firstNumber near the int limit cannot
    // overflow.
    juce::int64 number = firstNumber;
    for (int attempt = 0; attempt < kMaxNumberingAttempts; ++attempt, ++number)
    {
        const auto name = baseName + juce::String(number) + extension;
        if (!pathExists(folder + "/" + name))
            return name;
    }
    return {};
}

juce::StringArray CGRVStringAssistance::split(const juce::String& text, const juce::String& separator)
{
    juce::StringArray parts;
    // An empty separator would match at index 0 and take nothing off the remaining text, so the
    // loop below would never end; the whole text is the single part instead.
    if (separator.isEmpty())
    {
        if (text.trim().isNotEmpty())
            parts.add(text.trim());
        return parts;
    }

    auto remaining = text;
    while (remaining.isNotEmpty())
    {
        const int index = remaining.indexOfIgnoreCase(separator);
        if (index < 0)
        {
            parts.add(remaining);
            break;
        }
        parts.add(remaining.substring(0, index));
        remaining = remaining.substring(index + separator.length());
    }

    // Blank parts go as well: "a, ,b" split at "," gives "a" and "b".
    parts.trim();
    parts.removeEmptyStrings(true);
    return parts;
}

juce::String CGRVTranslateString::removeSchemeFromURL(const juce::String& url)
{
    const std::string text = url.trim().toStdString();

    // "scheme://authority/path?query#fragment"; a text without a scheme
    // counts as a URL only when it is an absolute path already.
    std::string path;
    const auto schemeEnd = text.find("://");
    if (schemeEnd != std::string::npos)
    {
        if (schemeEnd == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
            return {};
        for (std::size_t i = 0; i < schemeEnd; ++i)
        {
            const auto c = static_cast<unsigned char>(text[i]);
            if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
                return {};
        }
        const auto pathStart = text.find('/', schemeEnd + 3);
        if (pathStart == std::string::npos)
            return {};
        path = text.substr(pathStart);
    }
    else if (!text.empty() && text[0] == '/')
    {
        path = text;
    }
    else
    {
        return {};
    }

    // Cut before decoding, so that an escaped "%3F" or "%23" stays in the path as a character
    // instead of ending it.
    path = path.substr(0, path.find_first_of("?#"));

    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] != '%')
        {
            decoded += path[i];
            continue;
        }
        // One incomplete or non-hexadecimal escape refuses the whole text; the check also keeps
        // std::stoi from throwing on such digits.
        if (i + 2 >= path.size() || !std::isxdigit(static_cast<unsigned char>(path[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(path[i + 2])))
            return {};
        // An escape stands for a byte, not a character: "%C3%A9" adds two bytes, which fromUTF8
        // reads as one letter at the end.
        decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return juce::String::fromUTF8(decoded.data(), static_cast<int>(decoded.size()));
}

bool CGRVPath::IsFileNameCharacter(juce::juce_wchar c) noexcept
{
    // As an unsigned number, a negative character value lies far above 0x10FFFF and is refused by
    // the range test.
    const auto u = static_cast<std::uint32_t>(c);
    return u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0) && c != '/' && c != '\\' && u <= 0x10FFFF
           && !(u >= 0xD800 && u <= 0xDFFF) && u != 0xFFFE && u != 0xFFFF;
}

bool CGRVPath::IsFileNameStart(juce::juce_wchar c) noexcept
{
    return IsFileNameCharacter(c) && c != '~' && c != '.' && c != '-' && c != ' ';
}

namespace
{
// Characters drawn on the one before them, which a cut must not leave alone:
// combining marks, the kana voicing marks, variation selectors, skin tones,
// the zero-width joiner and emoji tag characters.
bool extendsCharacter(juce::juce_wchar c) noexcept
{
    const auto u = static_cast<std::uint32_t>(c);
    return (u >= 0x0300 && u <= 0x036F) || (u >= 0x1AB0 && u <= 0x1AFF) || (u >= 0x1DC0 && u <= 0x1DFF)
           || (u >= 0x20D0 && u <= 0x20FF) || (u >= 0xFE20 && u <= 0xFE2F) || u == 0x3099 || u == 0x309A
           || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF) || (u >= 0x1F3FB && u <= 0x1F3FF)
           || u == 0x200D || (u >= 0xE0020 && u <= 0xE007F);
}

juce::String withoutTrailingBlanksAndDots(juce::String name)
{
    // Loops over both kinds together, so a mixed ending such as "a. ." comes down to "a".
    while (name.endsWithChar(' ') || name.endsWithChar('.'))
        name = name.dropLastCharacters(1);
    return name;
}
} // namespace

int CGRVPath::UTF8Bytes(const juce::String& text) noexcept
{
    return static_cast<int>(text.getNumBytesAsUTF8());
}

juce::File CGRVPath::GetTemporariesJournalFolder()
{
    return juce::File(GetApplicationDataPath(true, true, "NORB", "Tumbra")).getChildFile("Temporaries");
}

juce::String CGRVPath::CutToUTF8Bytes(const juce::String& text, int maxBytes)
{
    if (UTF8Bytes(text) <= maxBytes)
        return text;
    juce::String kept;
    int keptBytes = 0;
    juce::String character; // the one being read, with what is drawn on it
    int characterBytes = 0;
    bool joined = false;
    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        // A character that starts anew proves the previous one complete, so only now is that one
        // kept. With "a", "e", a two-byte accent and "x", a limit of 4 keeps "a" and the accented
        // "e"; a limit of 3 breaks at the accent and keeps just "a", not a bare "e".
        if (!(extendsCharacter(c) || joined) || character.isEmpty())
        {
            kept += character;
            keptBytes += characterBytes;
            character.clear();
            characterBytes = 0;
        }
        const int bytes = static_cast<int>(juce::CharPointer_UTF8::getBytesRequiredFor(c));
        if (keptBytes + characterBytes + bytes > maxBytes)
            break;
        character += c;
        characterBytes += bytes;
        // Whatever follows a zero-width joiner belongs to the same drawn character, even if it
        // would otherwise start a new one.
        joined = c == 0x200D;
    }
    // The character still being read is left out on purpose: a text that fits has returned at the
    // top, so the loop ends here because that character did not fit whole.
    return kept;
}

juce::String CGRVPath::FileNameInFolder(const juce::String& name, const juce::String& fallback, int reservedBytes)
{
    juce::String result;
    // Reading stops once the result is over the limit, which bounds the work on very long names.
    for (auto t = name.getCharPointer(); !t.isEmpty() && UTF8Bytes(result) <= kMaxFileNameBytes;)
    {
        const auto c = t.getAndAdvance();
        // Unfit characters are dropped only while the result is empty and replaced after that:
        // "../a/b" loses "../" and becomes "a_b".
        if (result.isEmpty() && !IsFileNameStart(c))
            continue;
        result += IsFileNameCharacter(c) ? c : juce::juce_wchar('_');
    }
    // Trimmed before the cut so that trailing blanks take up no bytes, and again after it because
    // the cut can leave a blank or dot at the end. The fallback is returned as given, so it must
    // be a usable name already.
    result = withoutTrailingBlanksAndDots(
        CutToUTF8Bytes(withoutTrailingBlanksAndDots(result), kMaxFileNameBytes - reservedBytes));
    return result.isEmpty() ? fallback : result;
}
