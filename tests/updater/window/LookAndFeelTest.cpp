#include "updater/window/FontManager.h"
#include "updater/window/LookAndFeel.h"

#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/support/ScriptNames.h"

#include <gtest/gtest.h>

namespace
{
class UpdaterLookTest : public testing::Test
{
protected:
    UpdaterLookTest()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_UPDATER_WINDOW_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        look = std::make_unique<CLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
    }

    ~UpdaterLookTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        look.reset();
        juce::Typeface::clearTypefaceCache();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // The text as a table cell or the notes box draws it: in the font given,
    // through the default look.
    static juce::Image picture(const juce::Font& font, const juce::String& text)
    {
        juce::Image image(juce::Image::ARGB, 90, 24, true);
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawSingleLineText(text, 2, 18);
        return image;
    }

    std::unique_ptr<CLookAndFeel> look;
};
} // namespace

// Package names and their notes come from the update service in any script:
// in either language each draws its own glyphs, neither the face's box for a
// character it lacks nor the same picture as another name of its length.
TEST_F(UpdaterLookTest, NamesInAnyScriptDrawTheirOwnGlyphsInEitherLanguage)
{
    using tumbra::test::isBlank;
    using tumbra::test::samePixels;
    const auto boxes = tumbra::test::unmappedCharacters;

    for (const bool japanese : { false, true })
    {
        // As the window's font choices set it for a Japanese interface.
        look->setDefaultSansSerifTypefaceName(japanese ? platform::fontFamilyAlias(CFontManager::kJapaneseTypeface)
                                                       : juce::String());
        juce::Typeface::clearTypefaceCache();
        // The notes box and the message, then the header's and buttons' smaller text.
        for (const auto& font : { juce::Font(15.0f, juce::Font::plain), juce::Font(10.0f) })
            for (const auto& n : tumbra::test::scriptNames())
            {
                SCOPED_TRACE(juce::String(n.script) + " at " + juce::String(font.getHeight())
                             + (japanese ? ", Japanese" : ", English"));
                const auto name = picture(font, n.name);
                EXPECT_FALSE(isBlank(name));
                EXPECT_FALSE(samePixels(name, picture(font, boxes(n.name.length()))));
                EXPECT_FALSE(samePixels(name, picture(font, n.other)));
            }
    }
}
