#pragma once

#include "foundation/GRVSingleton.h"

// Font choices of the updater window by user-interface language. Japanese
// gets a Japanese system typeface as the default sans-serif face and a
// slightly smaller size. Create it after the look and feel has become the
// default.
class CFontManager : public CGRVSingleton<CFontManager>
{
public:
    enum Language
    {
        kOther = 0,
        kJapanese = 1,
        kFrench = 2,
        kGerman = 3,
        kSpanish = 4
    };

    int getLanguage() const noexcept { return m_iLanguage; }

    // 14 for Japanese, else 15.
    float getFontSizeForTextEditor() const noexcept;

    static constexpr const char* kJapaneseTypeface = "Hiragino Kaku Gothic Pro W3";

private:
    friend class CGRVSingleton<CFontManager>;
    CFontManager();

    int m_iLanguage = kOther;
};
