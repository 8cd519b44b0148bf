#include "updater/window/FontManager.h"

#include "foundation/GRVResource.h"
#include "platform/FontAliases.h"

#include <juce_gui_basics/juce_gui_basics.h>

CFontManager::CFontManager()
{
    juce::String language;
    if (CGRVResource::sm_pInstance != nullptr)
        language = CGRVResource::sm_pInstance->GetLocalizedString("Common_Language");

    if (language == "ja")
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(
            platform::fontFamilyAlias(kJapaneseTypeface));
        m_iLanguage = kJapanese;
    }
    else if (language == "fr")
        m_iLanguage = kFrench;
    else if (language == "de")
        m_iLanguage = kGerman;
    else if (language == "es")
        m_iLanguage = kSpanish;
}

float CFontManager::getFontSizeForTextEditor() const noexcept
{
    return m_iLanguage == kJapanese ? 14.0f : 15.0f;
}
