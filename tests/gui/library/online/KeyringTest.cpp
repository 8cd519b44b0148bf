// Runs inside a private D-Bus session with an unlocked keyring (see
// run-with-keyring), so the credential goes into a real Secret Service and is
// checked with secret-tool, a client of the keyring other than ours.
#include "gui/library/online/TUEncryption.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

namespace
{
using namespace tumbra::test;

// What secret-tool finds for alice; nothing when there is no entry.
juce::String lookUpAlice()
{
    juce::ChildProcess tool;
    if (!tool.start(juce::StringArray{"secret-tool", "lookup", "application", "Tumbra", "username", "alice"},
                    juce::ChildProcess::wantStdOut))
        return "(secret-tool did not start)";
    const auto output = tool.readAllProcessOutput();
    tool.waitForProcessToFinish(10000);
    return output;
}

class KeyringTest : public OnlineAccountTest
{
protected:
    void SetUp() override
    {
        if (platform::secret::openSecretService(Tumbra::TumbraOnlineAPI::kSecretStoreApplication) != nullptr)
            return;
        // The wrapper says whether it got a keyring daemon running; only
        // when it could not is there nothing to test.
        if (juce::SystemStats::getEnvironmentVariable("TUMBRA_TEST_KEYRING", {}) == "started")
            FAIL() << "the keyring daemon runs, but its Secret Service cannot be opened";
        GTEST_SKIP() << "no keyring: gnome-keyring-daemon could not be started in a D-Bus session here";
    }
};

TEST_F(KeyringTest, LoginStoresTheHashInTheKeyringAndFailedLoginRemovesIt)
{
    service.addAccount("alice", "secret");
    auto& user = start(nullptr);
    ASSERT_TRUE(secrets().persistent());

    ASSERT_EQ(user.update("alice", "secret"), 202);
    EXPECT_EQ(lookUpAlice(), CTUEncryption::HashPassword("secret"));
    EXPECT_EQ(user.update("alice", "wrong"), 401);
    EXPECT_EQ(lookUpAlice(), "");
}

TEST_F(KeyringTest, MigratedPreferencesKeepNoPassword)
{
    const auto hash = CTUEncryption::HashPassword("secret");
    auto& user = start(nullptr, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Preferences><UserInfo><Settings "
                                "UserName=\"alice\" Password=\"" + hash + "\"/></UserInfo></Preferences>\r\n");
    EXPECT_TRUE(user.isValid());
    Preferences::sm_pInstance->Save();
    const auto saved = preferencesFile().loadFileAsString();
    EXPECT_TRUE(saved.contains("UserName=\"alice\"")) << saved;
    EXPECT_FALSE(saved.contains("Password")) << saved;
    EXPECT_EQ(lookUpAlice(), hash);
}
} // namespace
