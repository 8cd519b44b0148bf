/*
 * Checks the fonts FontManager returns for Japanese and other languages. A test writes a small
 * LocalizableStrings.xml into a temporary bundle, drops the current manager and then asks for
 * fonts, so the language must be set before the request it is meant to affect. Names, heights and
 * styles are compared directly. Whether a face can draw a script is judged by rendering two
 * characters off screen and comparing the pixels.
 */
#include "gui/toolkit/FontManager.h"

#include "foundation/GRVResource.h"
#include "platform/FontAliases.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using tumbra::test::ScopedMainBundle;
using tumbra::test::TempFolder;
using tumbra::test::writeFile;

namespace
{
class FontManagerTest : public ::testing::Test
{
protected:
    // The manager and the default look-and-feel are shared by the whole process and outlive the
    // fixture, so both are reset here. This body runs before bundle and folder are destroyed.
    ~FontManagerTest() override
    {
        FontManager::release();
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName({});
    }

    // The bundle's "Language" text (none when empty), and a manager that has
    // not read it yet.
    void useLanguage(const std::optional<juce::String>& language)
    {
        // The language is pasted in as it stands, so pass text without quotes, ampersands or angle
        // brackets.
        juce::String table = "<LocalizableStrings>";
        // No value leaves the element out altogether, while an empty string still writes one with
        // an empty Text. The mode test covers both.
        if (language)
            table << "<Language Text=\"" << *language << "\"/>";
        table << "</LocalizableStrings>";
        writeFile(bundle.resources().getChildFile("LocalizableStrings.xml"), table);
        // Without this, a manager made earlier in the same test would go on with the language it
        // has already read.
        FontManager::release();
    }

    // What the application does in Japanese mode at start-up.
    static void useJapaneseDefaultFace()
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName(
            platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
    }

    // The folder must be declared before the bundle, whose initializer uses it; destruction then
    // runs in the opposite order.
    TempFolder folder;
    ScopedMainBundle bundle { folder.file() };
};

juce::Image rendering(const juce::Font& font, const juce::String& text)
{
    // The image starts fully transparent, so whatever pixel differs from that afterwards was drawn
    // by the text.
    juce::Image image(juce::Image::ARGB, 200, 40, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    g.setFont(font);
    g.drawText(text, image.getBounds(), juce::Justification::centredLeft);
    return image;
}

// Only a's bounds are walked, so both images must have the same size, as they do for both callers
// here.
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

bool blank(const juce::Image& image)
{
    return samePixels(image, juce::Image(juce::Image::ARGB, image.getWidth(), image.getHeight(), true));
}

// Whether the font really has both characters: two different letters drawn
// alike are the missing-glyph box twice.
bool drawsGlyphs(const juce::Font& font, const juce::String& first, const juce::String& second)
{
    const auto a = rendering(font, first);
    const auto b = rendering(font, second);
    // Two blank images would already fail as equal. The separate blank checks matter when just one
    // character draws nothing, because the two images then differ.
    return !blank(a) && !blank(b) && !samePixels(a, b);
}

// Spelled as UTF-8 bytes and decoded explicitly, so the text does not depend on the encoding of
// the source file.
const juce::String kOn = juce::String(juce::CharPointer_UTF8("\xe9\x9f\xb3"));   // "sound"
const juce::String kRaku = juce::String(juce::CharPointer_UTF8("\xe6\xa5\xbd")); // "music"

// The "JA" and "ja " rows show that case is not folded and spaces are not trimmed; an empty or
// missing language gives the other mode too.
TEST_F(FontManagerTest, OnlyExactlyJaSelectsJapaneseMode)
{
    const struct
    {
        std::optional<juce::String> language;
        int mode;
    } cases[] = {
        { juce::String("ja"), FontManager::kModeJapanese },
        { juce::String("en"), FontManager::kModeOther },
        { juce::String("JA"), FontManager::kModeOther },
        { juce::String("ja "), FontManager::kModeOther },
        { juce::String(), FontManager::kModeOther },
        { std::nullopt, FontManager::kModeOther },
    };
    for (const auto& c : cases)
    {
        useLanguage(c.language);
        EXPECT_EQ(FontManager::get().getMode(), c.mode) << "\"" << c.language.value_or("(none)") << "\"";
    }
}

TEST_F(FontManagerTest, DefaultFontFollowsTheLanguage)
{
    useLanguage(juce::String("ja"));
    auto font = FontManager::defaultFont(12.0f);
    // This is JUCE's placeholder name for the default sans-serif face, not a real family. The
    // look-and-feel picks the actual face later, which is why useJapaneseDefaultFace() can change
    // what such a font draws.
    EXPECT_EQ(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ(font.getHeight(), 12.0f);

    useLanguage(juce::String("en"));
    font = FontManager::defaultFont(12.0f);
    EXPECT_EQ(font.getTypefaceName(), "Liberation Sans"); // Helvetica's stand-in
    // Outside Japanese mode the requested height is not the resulting one: 12 becomes 13.5, while
    // Japanese mode keeps 12.
    EXPECT_FLOAT_EQ(font.getHeight(), 13.5f);
}

TEST_F(FontManagerTest, JapaneseMenuItemsAreBoldAndNarrower)
{
    useLanguage(juce::String("ja"));
    for (const auto& font : { FontManager::menuItem(), FontManager::menuItemPrefs() })
    {
        EXPECT_TRUE(font.isBold());
        EXPECT_FLOAT_EQ(font.getHeight(), 12.0f);
        EXPECT_FLOAT_EQ(font.getHorizontalScale(), 0.9f);
        EXPECT_EQ(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }

    // The same role in English is regular, one unit taller at 13 and not narrowed.
    useLanguage(juce::String("en"));
    const auto font = FontManager::menuItem();
    EXPECT_FALSE(font.isBold());
    EXPECT_FLOAT_EQ(font.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ(font.getHorizontalScale(), 1.0f);
}

TEST_F(FontManagerTest, EveryRoleDrawsTextInBothModes)
{
    using Role = juce::Font (*)();
    const struct
    {
        const char* name;
        // A plain function pointer, so roles that take a height are wrapped in lambdas without
        // captures. A new role is covered only once it is added to this table by hand.
        Role font;
    } roles[] = {
        { "defaultFont", [] { return FontManager::defaultFont(12.0f); } },
        { "preferredFont1", [] { return FontManager::preferredFont1(14.0f); } },
        { "alertTitle", FontManager::alertTitle },
        { "alertMessage", FontManager::alertMessage },
        { "routingModelName", FontManager::routingModelName },
        { "menuLabel", FontManager::menuLabel },
        { "pedalMenuLabel", FontManager::pedalMenuLabel },
        { "tooltip", FontManager::tooltip },
        { "menuItem", FontManager::menuItem },
        { "sidebarSelectedMenuItem", FontManager::sidebarSelectedMenuItem },
        { "menuItemPrefs", FontManager::menuItemPrefs },
        { "sliderTextBox", FontManager::sliderTextBox },
        { "markerMenuItem", FontManager::markerMenuItem },
        { "menuBar", FontManager::menuBar },
        { "listHeader", FontManager::listHeader },
        { "listCell", FontManager::listCell },
        { "programNameLabel", FontManager::programNameLabel },
        { "preferences", FontManager::preferences },
        { "labelPrefsGeneral", FontManager::labelPrefsGeneral },
        { "labelPrefsNote", FontManager::labelPrefsNote },
        { "labelPrefsAccount", FontManager::labelPrefsAccount },
        { "getInfoToggleButton", FontManager::getInfoToggleButton },
        { "getInfoLabel", FontManager::getInfoLabel },
        { "getInfoLabelDesc", FontManager::getInfoLabelDesc },
        { "getInfoLabelOverview", FontManager::getInfoLabelOverview },
        { "labelUploadAuthor", FontManager::labelUploadAuthor },
        { "importCDTitle", FontManager::importCDTitle },
        { "importCDStatus", FontManager::importCDStatus },
        { "displayLabelSong", FontManager::displayLabelSong },
    };

    useLanguage(juce::String("en"));
    for (const auto& role : roles)
        EXPECT_TRUE(drawsGlyphs(role.font(), "T", "b")) << role.name << " in English";

    // Japanese text needs the Japanese face everywhere, the default face and
    // the families named for Japanese alike.
    useLanguage(juce::String("ja"));
    // useLanguage() touches only the bundle and the manager, so the face behind the placeholder
    // name has to be set separately.
    useJapaneseDefaultFace();
    for (const auto& role : roles)
    {
        if (role.font().getTypefaceName() == platform::fontFamilyAlias("Helvetica Neue"))
            continue; // roles that keep their Latin face in Japanese mode draw Latin names only
        EXPECT_TRUE(drawsGlyphs(role.font(), kOn, kRaku)) << role.name << " in Japanese";
    }
}

// The reason every family goes through the aliases: a family the framework
// does not know draws missing-glyph boxes for Japanese text.
TEST_F(FontManagerTest, AnUnknownJapaneseFamilyDrawsNoJapanese)
{
    // Both checks use the same family, height and style, so the alias alone accounts for the
    // different results.
    const char* family = "Hiragino Kaku Gothic ProN";
    EXPECT_FALSE(drawsGlyphs(juce::Font(family, 14.0f, juce::Font::plain), kOn, kRaku));
    EXPECT_TRUE(drawsGlyphs(juce::Font(platform::fontFamilyAlias(family), 14.0f, juce::Font::plain), kOn, kRaku));
}
} // namespace
