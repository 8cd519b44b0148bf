/*
 * Checks how a bundle finds its resources and how the user's languages are read from the
 * environment. The fixture builds a bundle in a temporary folder and fixes the locale variables,
 * so a look-up depends on the files a test has written and not on the machine's own settings. The
 * other tests use no fixture: one moves the main bundle for the length of a scope, the other runs
 * a table of environments through the language list.
 */
#include "platform/Bundle.h"

#include "platform/PlatformPaths.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::ScopedEnvironment;
using tumbra::test::writeFile;

namespace
{
class BundleTest : public ::testing::Test
{
protected:
    tumbra::test::TempFolder temp;
    // Members are built in the order declared: the bundle needs the temporary folder, and the
    // resources folder is asked of the bundle. Reordering them would read a member before it
    // exists.
    platform::Bundle bundle { temp.child("Test.app") };
    juce::File resources = bundle.resourcesFolder();
    // Unset because each of these can outrank LANG; with them gone, Japanese is the preferred
    // language.
    ScopedEnvironment language { "LANGUAGE", std::nullopt };
    ScopedEnvironment all { "LC_ALL", std::nullopt };
    ScopedEnvironment messages { "LC_MESSAGES", std::nullopt };
    ScopedEnvironment lang { "LANG", "ja_JP.UTF-8" };
};
} // namespace

TEST_F(BundleTest, GlobalResourcesComeFirstThenThePreferredLanguageThenEnglish)
{
    // The files arrive from the weakest place to the strongest, so each new one has to win over
    // those already there.
    writeFile(resources.getChildFile("en.lproj/Strings.xml"), "en");
    EXPECT_EQ(bundle.findResource("Strings", "xml"), resources.getChildFile("en.lproj/Strings.xml"));

    writeFile(resources.getChildFile("ja.lproj/Strings.xml"), "ja");
    EXPECT_EQ(bundle.findResource("Strings", "xml"), resources.getChildFile("ja.lproj/Strings.xml"));

    writeFile(resources.getChildFile("Strings.xml"), "global");
    EXPECT_EQ(bundle.findResource("Strings", "xml"), resources.getChildFile("Strings.xml"));
}

TEST_F(BundleTest, MissingResourceAndEmptyTypeAndFolders)
{
    EXPECT_EQ(bundle.findResource("Missing", "xml"), juce::File());
    // An empty name finds nothing, not the resources folder itself.
    EXPECT_EQ(bundle.findResource("", ""), juce::File());

    writeFile(resources.getChildFile("lame"), "#!/bin/sh\n");
    // With an empty type the name is the whole file name, with no dot added.
    EXPECT_EQ(bundle.findResource("lame", ""), resources.getChildFile("lame"));

    resources.getChildFile("Rhythm Patterns").createDirectory();
    EXPECT_EQ(bundle.findResource("Rhythm Patterns", ""), resources.getChildFile("Rhythm Patterns"));
}

TEST(Bundle, MainBundleIsTheExecutablesFolderOutsideABundleAndCanBeRedirected)
{
    const juce::File executable(platform::executablePath());
    EXPECT_EQ(platform::Bundle::main().folder(), executable.getParentDirectory());

    tumbra::test::TempFolder temp;
    {
        tumbra::test::ScopedMainBundle scoped(temp.file(), "Other");
        EXPECT_EQ(platform::Bundle::main().folder(), temp.child("Other.app"));
    }
    EXPECT_EQ(platform::Bundle::main().folder(), executable.getParentDirectory());
}

TEST(PreferredLanguages, FromLanguageListOrLocale)
{
    struct Case
    {
        std::optional<std::string> language, lcAll, lang;
        juce::StringArray expected;
    };
    // LANGUAGE comes first and the locale's language is added after it: "de_DE:fr" with
    // "en_US.UTF-8" gives de, fr, en. An LC_ALL of "C" hides LANG, so the list is empty although
    // LANG says Japanese.
    const Case cases[] = {
        { std::nullopt, std::nullopt, "ja_JP.UTF-8", { "ja" } },
        { "de_DE:fr", std::nullopt, "en_US.UTF-8", { "de", "fr", "en" } },
        { std::nullopt, "C", "ja_JP.UTF-8", {} },
        { std::nullopt, std::nullopt, "POSIX", {} },
        { std::nullopt, "en_GB@euro", "ja_JP", { "en" } },
        // Only language codes: a path would lead resource look-ups out of the bundle.
        { "/some/dir:..:~:ja:english", std::nullopt, "../../etc", { "ja" } },
    };
    for (const auto& c : cases)
    {
        ScopedEnvironment language("LANGUAGE", c.language);
        ScopedEnvironment all("LC_ALL", c.lcAll);
        ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
        ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(platform::preferredLanguages(), c.expected);
    }
}
