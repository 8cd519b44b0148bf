#include "platform/Bundle.h"

#include "platform/PlatformPaths.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform
{
namespace
{
std::mutex overrideLock;
juce::File mainBundleOverride;

juce::File bundleAroundExecutable()
{
    const juce::File executable(executablePath());
    const auto macosFolder = executable.getParentDirectory();
    const auto contentsFolder = macosFolder.getParentDirectory();
    if (macosFolder.getFileName() == "MacOS" && contentsFolder.getFileName() == "Contents")
        return contentsFolder.getParentDirectory();
    return macosFolder;
}

// "ja_JP.UTF-8" -> "ja"; "C" and "POSIX" name no language.
// The variable's value; empty when it is unset or not plain ASCII. A
// language code is ASCII, and the framework's text functions read past the
// end of malformed UTF-8, which its own check lets through.
juce::String environmentText(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return {};
    for (const char* c = value; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80)
            return {};
    return juce::String(value);
}

juce::String languageOfLocale(const juce::String& locale)
{
    auto language = locale.upToFirstOccurrenceOf(".", false, false)
                        .upToFirstOccurrenceOf("@", false, false)
                        .upToFirstOccurrenceOf("_", false, false)
                        .trim()
                        .toLowerCase();
    // Only a two- or three-letter code names a language; anything else (a
    // path in $LANGUAGE) would move resource look-ups out of the bundle.
    if (language.length() < 2 || language.length() > 3 || !language.containsOnly("abcdefghijklmnopqrstuvwxyz"))
        return {};
    return language;
}
} // namespace

Bundle::Bundle(juce::File folder)
    : m_folder(std::move(folder))
{
}

Bundle Bundle::main()
{
    {
        const std::lock_guard<std::mutex> guard(overrideLock);
        if (mainBundleOverride != juce::File())
            return Bundle(mainBundleOverride);
    }
    return Bundle(bundleAroundExecutable());
}

void Bundle::setMainBundleFolder(const juce::File& folder)
{
    const std::lock_guard<std::mutex> guard(overrideLock);
    mainBundleOverride = folder;
}

juce::File Bundle::resourcesFolder() const
{
    return m_folder.getChildFile("Contents").getChildFile("Resources");
}

juce::File Bundle::findResource(const juce::String& name, const juce::String& type) const
{
    if (name.isEmpty())
        return {};

    const auto fileName = type.isEmpty() ? name : name + "." + type;
    const auto resources = resourcesFolder();

    juce::StringArray folders { "" };
    for (const auto& language : preferredLanguages())
        folders.addIfNotAlreadyThere(language + ".lproj");
    folders.addIfNotAlreadyThere("en.lproj");
    folders.addIfNotAlreadyThere("Base.lproj");

    for (const auto& folder : folders)
    {
        const auto candidate = folder.isEmpty() ? resources.getChildFile(fileName)
                                                : resources.getChildFile(folder).getChildFile(fileName);
        if (candidate.exists())
            return candidate;
    }
    return {};
}

juce::StringArray preferredLanguages()
{
    juce::StringArray languages;

    // $LANGUAGE is a colon-separated priority list that comes before the
    // locale's own language.
    const auto language = environmentText("LANGUAGE");
    if (language.isNotEmpty())
        for (const auto& entry : juce::StringArray::fromTokens(language, ":", ""))
            if (auto code = languageOfLocale(entry); code.isNotEmpty())
                languages.addIfNotAlreadyThere(code);

    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = environmentText(name);
        if (value.isEmpty())
            continue;
        if (auto code = languageOfLocale(value); code.isNotEmpty())
            languages.addIfNotAlreadyThere(code);
        break;
    }
    return languages;
}
} // namespace platform
