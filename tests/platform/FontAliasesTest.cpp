/*
 * Checks the table that turns desktop font names into faces installed here, and the list of faces
 * that supply characters the first one lacks. Names are compared as text and then looked up among
 * the installed typefaces, so these tests need the fonts themselves on the machine. Width
 * measurements then confirm that the proportional and the fixed-width Japanese faces are not mixed
 * up.
 */
#include "platform/FontAliases.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
TEST(FontAliases, DesktopFamiliesMapToInstalledFaces)
{
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    // The names vary in letter case, weight and suffix on purpose: "helvetica neue" must match
    // like "Helvetica Neue", and the W3, W6 and W8 weights share one face.
    const struct
    {
        const char* asked;
        const char* drawn;
    } cases[] = {
        { "Helvetica", "Liberation Sans" },
        { "Helvetica Neue", "Liberation Sans" },
        { "helvetica neue", "Liberation Sans" },
        { "Helvetica CY", "Liberation Sans" },
        { "Arial", "Liberation Sans" },
        { "Arial Black", "Liberation Sans" },
        { "Monaco", "Liberation Mono" },
        { "Hiragino Kaku Gothic ProN", "IPAPGothic" },
        { "Hiragino Kaku Gothic Pro W6", "IPAPGothic" },
        { "Hiragino Kaku Gothic StdN W8", "IPAPGothic" },
        { "Hiragino Kaku Gothic Pro W3", "IPAPGothic" },
        { "Osaka", "IPAPGothic" },
        { "Osaka-Mono", "IPAGothic" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::fontFamilyAlias(c.asked), c.drawn) << c.asked;
        // The stand-in must really be there, or the framework draws nothing.
        EXPECT_TRUE(installed.contains(c.drawn)) << c.drawn;
    }
}

// The GUI's Japanese face draws Latin names in proportion: an "i" is
// narrower than an "M", as in the Latin face.
TEST(FontAliases, TheJapaneseFaceIsProportional)
{
    const juce::Font japanese(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"), 14.0f, juce::Font::plain);
    // Checked before measuring, since widths taken from some other face would prove nothing about
    // this one.
    ASSERT_EQ(japanese.getTypefacePtr()->getName(), "IPAPGothic");
    // In a fixed-width face both strings would be equally wide, so the factor of 0.6 leaves a
    // clear margin.
    EXPECT_LT(japanese.getStringWidthFloat("iiii"), 0.6f * japanese.getStringWidthFloat("MMMM"));
    const juce::Font fixed(platform::fontFamilyAlias("Osaka-Mono"), 14.0f, juce::Font::plain);
    EXPECT_FLOAT_EQ(fixed.getStringWidthFloat("iiii"), fixed.getStringWidthFloat("MMMM"));
}

// The faces for the characters a face lacks are installed, a fixed-width
// face keeps fixed-width Japanese, and no face is its own fallback.
TEST(FontAliases, FallbacksAreInstalledAndLeaveTheFaceItselfOut)
{
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    // The order counts, as the list is compared as one joined string. A name is resolved before
    // its own face is left out: "Hiragino Kaku Gothic ProN" is drawn with IPAPGothic, so
    // IPAPGothic is missing from its list, while Helvetica keeps it in front.
    const struct
    {
        const char* family;
        const char* fallbacks;
    } cases[] = {
        { "Helvetica", "IPAPGothic,NanumGothic,Droid Sans Fallback,DejaVu Sans,Symbola" },
        { "Monaco", "IPAGothic,NanumGothic,Droid Sans Fallback,DejaVu Sans,Symbola" },
        { "Hiragino Kaku Gothic ProN", "NanumGothic,Droid Sans Fallback,DejaVu Sans,Symbola" },
        { "Osaka-Mono", "NanumGothic,Droid Sans Fallback,DejaVu Sans,Symbola" },
        { "DejaVu Sans", "IPAPGothic,NanumGothic,Droid Sans Fallback,Symbola" },
    };
    for (const auto& c : cases)
    {
        const auto fallbacks = platform::fontFallbackFamilies(c.family);
        EXPECT_EQ(fallbacks.joinIntoString(","), c.fallbacks) << c.family;
        for (const auto& family : fallbacks)
            EXPECT_TRUE(installed.contains(family)) << family;
    }
}

TEST(FontAliases, OtherNamesPassThrough)
{
    // A name without an alias comes back unchanged, including the empty one and the framework's
    // placeholder for its default sans-serif face.
    for (const auto* name : { "Liberation Sans", "IPAGothic", "<Sans-Serif>", "", "Courier" })
        EXPECT_EQ(platform::fontFamilyAlias(name), name);
}
} // namespace
