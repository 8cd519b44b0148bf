#include "platform/FontAliases.h"

namespace platform
{
namespace
{
constexpr const char* kLatinSans = "Liberation Sans";
constexpr const char* kLatinMono = "Liberation Mono";
// The IPA fonts ship as plain .ttf; the framework reads no font collections,
// so the CJK faces that come as .ttc are of no use here. The proportional
// face draws the GUI's Japanese, whose Latin would read as typewriter text
// in the fixed-width one; only a face asked for as fixed-width gets that.
constexpr const char* kJapanese = "IPAPGothic";
constexpr const char* kJapaneseMono = "IPAGothic";
constexpr const char* kKorean = "NanumGothic";
// Simplified Chinese and the rarer Han characters the Japanese face lacks.
constexpr const char* kHan = "Droid Sans Fallback";
constexpr const char* kOtherScripts = "DejaVu Sans";
constexpr const char* kSymbols = "Symbola";

struct Alias
{
    const char* prefix;
    const char* family;
};

// First match wins: longer names stand before the names they start with.
constexpr Alias kAliases[] = {
    { "Helvetica", kLatinSans }, // also Helvetica Neue
    { "Arial", kLatinSans },     // also Arial Black
    { "Monaco", kLatinMono },
    { "Hiragino", kJapanese },   // every Hiragino Kaku/Maru Gothic weight
    { "Osaka-Mono", kJapaneseMono },
    { "Osaka", kJapanese },
};
} // namespace

juce::String fontFamilyAlias(const juce::String& family)
{
    const auto name = family.trim();
    for (const auto& alias : kAliases)
        if (name.startsWithIgnoreCase(alias.prefix))
            return alias.family;
    return family;
}

juce::StringArray fontFallbackFamilies(const juce::String& family)
{
    const auto name = fontFamilyAlias(family);
    const bool fixedWidth = name == kLatinMono || name == kJapaneseMono;
    juce::StringArray families { fixedWidth ? kJapaneseMono : kJapanese, kKorean, kHan, kOtherScripts, kSymbols };
    families.removeString(name);
    return families;
}
} // namespace platform
