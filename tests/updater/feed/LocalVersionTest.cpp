/*
 * Checks how an installed version is found by product title and compared with the version a feed
 * offers. Each case writes its own versions file and opens the store singleton over it before
 * calling CLocalVersion. compareWithLatest answers true when there is nothing to offer, which
 * includes a missing or unreadable version on either side.
 */
#include "updater/feed/LocalVersion.h"

#include "foundation/Version.h"
#include "tests/updater/FeedFixture.h"

#include <gtest/gtest.h>

namespace
{
class LocalVersionTest : public ::testing::Test
{
protected:
    void openStore(const std::string& attributes)
    {
        tumbra::test::writeInstalledVersions(attributes);
        auto* store = CVersion::CreateInstance();
        store->createFile("NORB", "Version");
        store->Load();
    }
    ~LocalVersionTest() override
    {
        // The table test closes its store after each case and leaves nothing to do here, while the
        // product key test leaves one open.
        while (CVersion::sm_pInstance != nullptr)
            CVersion::DestroyInstance();
        tumbra::test::installedVersionsFile().deleteFile();
    }
};

TEST_F(LocalVersionTest, ComparesNumericallyComponentByComponent)
{
    struct Case
    {
        const char* installed; // nullptr: nothing recorded
        const char* latest;
        bool notOffered;
    };
    const Case cases[] = {
        { "3.05.0", "3.05.1", false },
        { "3.05.0", "3.5", true },
        { "3.9", "3.10", false },
        { "3.05", "3.05.0.1", false },
        { "3.05.2", "3.06", false },
        { "3.06", "3.05.9", true },
        { nullptr, "9.9", true },
        { "", "9.9", true },
        { "1.0", "", true },
        { "1.0", "beta", true },
        { " 1..2 ", "1.2", true },
        { "1.2", "1.10b", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.installed != nullptr ? c.installed : "(none)") + " vs " + c.latest);
        // Null leaves the attribute out, while "" writes it with an empty value.
        openStore(c.installed != nullptr ? std::string("Tumbra=\"") + c.installed + "\"" : std::string());
        EXPECT_EQ(CLocalVersion::compareWithLatest("Tumbra", c.latest), c.notOffered);
        CVersion::DestroyInstance();
    }
}

TEST_F(LocalVersionTest, ProductKeyIsTheTitleWithoutBlanks)
{
    openStore("TumbraUSBDriver=\"1.05\" TumbraSoftware=\"3.05.0\"");
    EXPECT_EQ(CLocalVersion::getLocalVersionString("Tumbra USB Driver"), "1.05");
    EXPECT_EQ(CLocalVersion::getLocalVersionString(" Tumbra Software "), "3.05.0");
    EXPECT_FALSE(CLocalVersion::compareWithLatest("Tumbra USB Driver", "1.06"));
    // The title must give the whole key: both recorded keys begin with this word, yet neither is
    // taken.
    EXPECT_EQ(CLocalVersion::getLocalVersionString("Tumbra"), "");
}
} // namespace
