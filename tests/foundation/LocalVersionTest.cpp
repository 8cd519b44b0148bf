/*
 * Checks how an installed version is read from a receipt's property list and compared with the
 * latest one. A package name leads to Contents/Info.plist inside the matching .pkg folder, and the
 * version found there is compared part by part as text. Whatever can't be read counts as version
 * 0.0.0.
 */
#include "foundation/GRVLocalVersion.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using tumbra::test::writeFile;

namespace
{
// The version attribute of the plist element (1.0) differs from the bundle's version (1.9), so
// mixing them up would show. The last key has no value after it and must read as empty text.
const char* const kInfoPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.example.tool</string>
  <key>CFBundleShortVersionString</key><string>1.9</string>
  <key>Last</key>
</dict></plist>)";
} // namespace

TEST(LocalVersionTest, InstallerReceiptsAndInfoPlists)
{
    tumbra::test::TempFolder receipts;
    writeFile(receipts.child("Driver.pkg/Contents/Info.plist"), kInfoPlist);

    EXPECT_EQ(CGRVLocalVersion::getLocalVersionString("Driver", receipts.path()), "1.9");
    EXPECT_EQ(CGRVLocalVersion::getLocalVersionString("Missing", receipts.path()), "0.0.0");
    EXPECT_EQ(CGRVLocalVersion::getLocalVersionString("Missing"), "0.0.0");

    const CInstallerInfoPlistParser bundle(receipts.path() + "/Driver.pkg");
    EXPECT_EQ(bundle.getPlistVersion(), "1.0");
    // Keys are found whatever their case.
    EXPECT_EQ(bundle.getValue("cfbundleidentifier"), "com.example.tool");
    EXPECT_EQ(bundle.getValue("Last"), "");
    EXPECT_EQ(bundle.getValue("Absent"), "");
    EXPECT_EQ(CInstallerInfoPlistParser(receipts.path() + "/None.pkg").getPlistVersion(), "");

    // The first parts are equal, and as text "9" sorts after "1" of "10", so 1.9 counts as up to
    // date.
    EXPECT_TRUE(CGRVLocalVersion::compareWithLatest("Driver", "1.10", receipts.path()));
    EXPECT_FALSE(CGRVLocalVersion::compareWithLatest("Driver", "2.0", receipts.path()));
}

// Property lists name their document type; that alone is no reason to
// refuse one, but declarations inside it are, and the named definition is
// never fetched.
TEST(LocalVersionTest, APropertyListMayNameItsDocumentTypeButDeclareNothing)
{
    tumbra::test::TempFolder receipts;
    // The XML declaration is cut off because it may stand only at the very start, where the new
    // prolog goes.
    const juce::String body = juce::String(kInfoPlist).fromFirstOccurrenceOf("?>", false, false);
    writeFile(receipts.child("Named.pkg/Contents/Info.plist"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" "
              "\"/dev/zero\">" + body);
    // If the entity were expanded, the version would read 6.6 instead of the fallback.
    writeFile(receipts.child("Declared.pkg/Contents/Info.plist"),
              "<!DOCTYPE plist [<!ENTITY v \"6.6\">]><plist><dict><key>CFBundleShortVersionString</key>"
              "<string>&v;</string></dict></plist>");

    EXPECT_EQ(CGRVLocalVersion::getLocalVersionString("Named", receipts.path()), "1.9");
    EXPECT_EQ(CGRVLocalVersion::getLocalVersionString("Declared", receipts.path()), "0.0.0");
}

TEST(LocalVersionTest, InstalledAgainstLatestComparesTheCommonPartsAsTexts)
{
    struct Case
    {
        const char* installed;
        const char* latest;
        bool upToDate;
    };
    // Only the parts both versions have are compared: 1.2 against 1.2.5 stops after two equal
    // parts. In the last case "10" sorts before "9", which makes 1.10 the older one.
    const Case cases[] = {
        { "1.2", "1.2.5", true }, { "1.9", "1.10", true }, { "1.2.3", "1.2.4", false },
        { "", "1.0", true },      { " 2.0 ", "2.0", true }, { "1.10", "1.9", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRVLocalVersion::IsInstalledUpToDate(c.installed, c.latest), c.upToDate)
            << c.installed << " vs " << c.latest;
}
