/*
 * Exercises the system helpers on a machine without the Mac property lists: language choice, text
 * conversion, version checks, free space and launching. Inputs are set up through environment
 * variables and temporary files, so that the results don't depend on the host. Where something is
 * missing, the helpers answer with a plain fallback such as 0, false or empty text.
 */
#include "foundation/MacUtil.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using tumbra::test::ScopedEnvironment;
using tumbra::test::writeFile;

TEST(MacUtilTest, LanguagesComeFromTheLocaleEnvironment)
{
    ScopedEnvironment language("LANGUAGE", "ja:de");
    // These two are cleared because they would otherwise take precedence over LANG.
    ScopedEnvironment all("LC_ALL", std::nullopt);
    ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
    ScopedEnvironment lang("LANG", "en_US.UTF-8");

    char buffer[8];
    CMacUtil::GetUserLanguage(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ja");
    // Room for one character and the terminator, so the code is cut short but still ends properly.
    char small[2];
    CMacUtil::GetUserLanguage(small, sizeof small);
    EXPECT_STREQ(small, "j");

    juce::StringArray languages { "xx" };
    CMacUtil::GetUserLanguages(languages);
    // The found languages are appended to what the array held: first the LANGUAGE list in order,
    // then LANG reduced to "en".
    EXPECT_EQ(languages, juce::StringArray({ "xx", "ja", "de", "en" }));
}

TEST(MacUtilTest, WideTextRoundTrip)
{
    const wchar_t* text = L"Caf\u00e9 \U0001F3B8";
    const auto string = CMacUtil::WCharToNSString(text);
    EXPECT_EQ(string, juce::String::fromUTF8("Caf\xc3\xa9 \xf0\x9f\x8e\xb8"));

    wchar_t buffer[16] = { L'x' };
    // Six wide characters without the terminator: the guitar sign takes a single wchar_t where
    // that type has 32 bits.
    EXPECT_EQ(CMacUtil::NSStringToWChar(&string, buffer, 16), 6u);
    EXPECT_STREQ(buffer, text);
    EXPECT_EQ(CMacUtil::NSStringToWChar(nullptr, buffer, 16), 0u);
    EXPECT_EQ(buffer[0], L'\0');
}

TEST(MacUtilTest, SystemVersions)
{
    EXPECT_EQ(CMacUtil::shortedVersionNumber("10.11.0"), "10.11");
    // Trailing zero parts are dropped one after another, while the zero within "10" stays.
    EXPECT_EQ(CMacUtil::shortedVersionNumber("10.0.0"), "10");
    EXPECT_EQ(CMacUtil::shortedVersionNumber("10.10"), "10.10");

    EXPECT_TRUE(CMacUtil::greaterThanOrEqualMajorVersion("10.11.6", 10, 11, 0));
    EXPECT_FALSE(CMacUtil::greaterThanOrEqualMajorVersion("10.11.6", 10, 12, 0));
    // Parts are compared as numbers: 10 is above 9, which settles it before the absent third part
    // matters.
    EXPECT_TRUE(CMacUtil::greaterThanOrEqualMajorVersion("10.10", 10, 9, 5));

    EXPECT_EQ(CMacUtil::GetOSMinorVersion("10.12"), 7);
    EXPECT_EQ(CMacUtil::GetOSMinorVersion("10.10.5"), 10);
    EXPECT_EQ(CMacUtil::GetOSMinorVersion("10.11"), 11);
    EXPECT_EQ(CMacUtil::GetOSMinorVersion("10.1"), 7);

    tumbra::test::TempFolder temp;
    const auto plist = temp.child("SystemVersion.plist");
    writeFile(plist, "<plist version=\"1.0\"><dict><key>ProductName</key><string>X</string>"
                     "<key>ProductVersion</key><string>10.9.5</string></dict></plist>");
    EXPECT_EQ(CMacUtil::GetSystemProductVersion(plist), "10.9.5");
    EXPECT_EQ(CMacUtil::GetSystemProductVersion(temp.child("missing.plist")), "");

    // This system has no such property list: the documented fallbacks.
    EXPECT_EQ(CMacUtil::GetOSMinorVersion(), 7);
    EXPECT_EQ(CMacUtil::GetOSVersion(), 0);
    EXPECT_FALSE(CMacUtil::IsScrollDirectionInverted());
}

TEST(MacUtilTest, FreeSpace)
{
    const auto home = tumbra::test::homeFolder().getFullPathName();
    const float bytes = CMacUtil::GetFreeSizeInDirectory(home.toRawUTF8());
    EXPECT_GT(bytes, 0.0f);
    // The divisor is 2 to the power of 30. The tolerance grows with the size because both calls
    // measure separately and a float holds few digits.
    EXPECT_NEAR(CMacUtil::GetFreeSizeGBInDirectory(home.toRawUTF8()), bytes / 1073741824.0f, bytes / 1e12f + 0.01f);
    EXPECT_EQ(CMacUtil::GetFreeSizeInDirectory("/no/such/folder"), 0.0f);
    EXPECT_EQ(CMacUtil::GetFreeSizeInDirectory(""), 0.0f);
}

TEST(MacUtilTest, LaunchesProgramsWithoutAShell)
{
    tumbra::test::TempFolder temp;
    const auto marker = temp.child("started");
    const auto app = temp.child("Tool.app");
    const auto executable = app.getChildFile("Contents/MacOS/Tool");
    // The script climbs from MacOS through Contents and Tool.app to the temporary folder, where it
    // leaves the marker.
    writeFile(executable, "#!/bin/sh\ntouch \"$(dirname \"$0\")/../../../started\"\n");
    chmod(executable.getFullPathName().toRawUTF8(), 0755);

    ASSERT_TRUE(CMacUtil::LaunchApplication(app.getFullPathName().toRawUTF8()));
    // The launch can return before the script has run, so the marker gets up to 5 seconds to
    // appear.
    for (int i = 0; i < 500 && !marker.exists(); ++i)
        juce::Thread::sleep(10);
    EXPECT_TRUE(marker.exists());

    // Shell text in a path is only a name that does not exist.
    const auto injected = temp.path() + "/x; touch " + temp.path() + "/injected";
    EXPECT_FALSE(CMacUtil::LaunchApplication(injected.toRawUTF8()));
    // A bare program name isn't looked up in the search path.
    EXPECT_FALSE(CMacUtil::LaunchApplication("sh"));
    EXPECT_FALSE(CMacUtil::LaunchApplication(""));
    // Anything started has ended by then, and what it did is done.
    EXPECT_TRUE(tumbra::test::waitForChildProcessesToEnd());
    EXPECT_FALSE(temp.child("injected").exists());
}
