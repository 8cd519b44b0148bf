#include "platform/FontAliases.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
TEST(FontAliases, DesktopFamiliesMapToInstalledFaces)
{
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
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
        { "Hiragino Kaku Gothic ProN", "IPAGothic" },
        { "Hiragino Kaku Gothic Pro W6", "IPAGothic" },
        { "Hiragino Kaku Gothic StdN W8", "IPAGothic" },
        { "Hiragino Kaku Gothic Pro W3", "IPAGothic" },
        { "Osaka-Mono", "IPAGothic" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::fontFamilyAlias(c.asked), c.drawn) << c.asked;
        // The stand-in must really be there, or the framework draws nothing.
        EXPECT_TRUE(installed.contains(c.drawn)) << c.drawn;
    }
}

TEST(FontAliases, OtherNamesPassThrough)
{
    for (const auto* name : { "Liberation Sans", "IPAGothic", "<Sans-Serif>", "", "Courier" })
        EXPECT_EQ(platform::fontFamilyAlias(name), name);
}
} // namespace
