#include "gui/library/online/TUEncryption.h"
#include "gui/library/online/TUOnLineJobs.h"
#include "gui/library/online/TUTumbraNetAPIParser.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

namespace
{
using namespace tumbra::test;

const juce::String kHash = "e5e9fa1ba31ecd1ae84f75caaa474f3a663f05f4"; // SHA-1 of "secret"

juce::String preferencesWithOldPassword(const juce::String& hash)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Preferences><UserInfo><Settings UserName=\"alice\" "
           "Password=\""
           + hash + "\"/></UserInfo></Preferences>\r\n";
}

class StatusListener : public Tumbra::UserListener
{
public:
    void UserStatusUpdated(Tumbra::User* user) override
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_calls.push_back({user->isValid(), std::this_thread::get_id()});
        }
        m_arrived.notify_all();
    }
    struct Call
    {
        bool valid;
        std::thread::id thread;
    };
    std::vector<Call> waitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::seconds(10), [&] { return m_calls.size() >= count; });
        return m_calls;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Call> m_calls;
};

class OnlineLoginTest : public OnlineAccountTest
{
protected:
    OnlineLoginTest() { service.addAccount("alice", "secret"); }
};

TEST_F(OnlineLoginTest, LoginStoresTheCredentialAndAFailedOneRemovesIt)
{
    auto& user = start(platform::secret::makeMemoryStore());
    EXPECT_FALSE(user.isValid());

    EXPECT_EQ(user.update("alice", "secret"), 202);
    EXPECT_TRUE(user.isValid());
    EXPECT_EQ(user.getUsername(), "alice");
    EXPECT_EQ(user.getPassword(), kHash);
    ASSERT_NE(userInfo(), nullptr);
    const auto* settings = userInfo()->getChildByName("Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(userInfo()->getNumChildElements(), 1);
    EXPECT_EQ(settings->getNumAttributes(), 1);
    EXPECT_EQ(settings->getStringAttribute("UserName"), "alice");
    EXPECT_EQ(secrets().lookup("alice"), std::optional<std::string>(kHash.toStdString()));
    ASSERT_EQ(service.log().size(), 1u);
    EXPECT_TRUE(service.log()[0].secure);

    EXPECT_EQ(user.update("alice", "wrong"), 401);
    EXPECT_FALSE(user.isValid());
    EXPECT_EQ(user.getUsername(), "");
    EXPECT_EQ(userInfo(), nullptr);
    EXPECT_EQ(secrets().lookup("alice"), std::nullopt);

    // Unreachable service: logged out as well.
    ASSERT_EQ(user.update("alice", "secret"), 202);
    ScopedEnvironment refused(TUOnLineRequest::kSecureAddressVariable,
                              "https://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
    EXPECT_EQ(user.update("alice", "secret"), 403);
    EXPECT_FALSE(user.isValid());
    EXPECT_EQ(secrets().lookup("alice"), std::nullopt);
}

TEST_F(OnlineLoginTest, EmptyFieldsAndUnsendableNamesAreRefusedUnsentAndChangeNothing)
{
    auto& user = start(platform::secret::makeMemoryStore());
    ASSERT_EQ(user.update("alice", "secret"), 202);
    const auto requests = service.log().size();

    const std::pair<const char*, const char*> attempts[] = {
        {"", "secret"}, {"alice", ""}, {"al\"ice", "secret"}, {"alice\r\nX-Other: 1", "secret"}, {"al\x7fice", "x"}};
    for (const auto& [name, password] : attempts)
        EXPECT_EQ(user.update(name, password), 401) << name;
    EXPECT_EQ(service.log().size(), requests);
    EXPECT_TRUE(user.isValid());
    EXPECT_EQ(secrets().lookup("alice"), std::optional<std::string>(kHash.toStdString()));
}

TEST_F(OnlineLoginTest, BackgroundValidationSetsTheStoredPairOrClearsAndTellsListeners)
{
    auto& user = start(platform::secret::makeMemoryStore());
    StatusListener listener;
    user.AddListener(&listener);

    ASSERT_EQ(user.update("alice", "secret"), 202);
    user.updateAsynchronously();
    auto calls = listener.waitFor(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].valid);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());

    // A valid pair that is not the stored one does not become the account's.
    service.addAccount("bob", "hunter2");
    user.exit();
    EXPECT_TRUE(user.isValid()); // memory keeps the fields until an answer
    user.updateAsynchronously("bob", "hunter2");
    calls = listener.waitFor(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].valid);

    // After a failed login the stored pair is empty: re-validating it sends
    // nothing and clears the account.
    ASSERT_EQ(user.update("alice", "secret"), 202);
    EXPECT_EQ(user.update("alice", "wrong"), 401);
    const auto requests = service.log().size();
    user.updateAsynchronously();
    calls = listener.waitFor(3);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[2].valid);
    EXPECT_EQ(service.log().size(), requests);
    user.RemoveListener(&listener);
}

TEST_F(OnlineLoginTest, StoredCredentialLogsInAtStartWithoutAsking)
{
    auto memory = platform::secret::makeMemoryStore();
    memory->store("alice", kHash.toStdString());
    auto& user = start(std::move(memory), "<Preferences><UserInfo><Settings UserName=\"alice\"/></UserInfo></Preferences>");
    EXPECT_TRUE(user.isValid());
    EXPECT_EQ(user.getPassword(), kHash);
    EXPECT_TRUE(service.log().empty());
}

// The hash leaves the files on disk as soon as the keyring holds it: this
// generation's and the older one's it was copied from, without a save.
TEST_F(OnlineLoginTest, OldPasswordAttributeMovesIntoAKeyringAndWaitsWithoutOne)
{
    const auto olderFile = preferencesFile().getSiblingFile(Preferences::kOldFileName);
    for (const auto& holder : { preferencesFile(), olderFile })
    {
        SCOPED_TRACE(holder.getFileName());
        writeFile(holder, preferencesWithOldPassword(kHash));
        auto& user = start(std::make_unique<KeyringLikeStore>());
        EXPECT_TRUE(user.isValid());
        EXPECT_EQ(user.getPassword(), kHash);
        EXPECT_FALSE(userInfo()->getChildByName("Settings")->hasAttribute("Password"));
        EXPECT_EQ(secrets().lookup("alice"), std::optional<std::string>(kHash.toStdString()));
        for (const auto& file : { preferencesFile(), olderFile })
            if (file.existsAsFile())
            {
                EXPECT_FALSE(file.loadFileAsString().contains("Password")) << file.getFileName();
                EXPECT_TRUE(file.loadFileAsString().contains("UserName=\"alice\"")) << file.getFileName();
            }
        Tumbra::TumbraOnlineAPI::deleteInstance();
        Preferences::DestroyInstance();
        preferencesFile().deleteFile();
        olderFile.deleteFile();
    }
    {
        // Only in memory for the run: the hash stays where it already was.
        auto& user = start(platform::secret::makeMemoryStore(), preferencesWithOldPassword(kHash));
        EXPECT_TRUE(user.isValid());
        EXPECT_EQ(userInfo()->getChildByName("Settings")->getStringAttribute("Password"), kHash);
    }
}

// A logout removed the hash from this generation's settings only (and only
// at their next save): the older file it had been copied from kept it.
// Now no file holds it after a logout.
TEST_F(OnlineLoginTest, ALogoutLeavesTheHashInNoFile)
{
    const auto olderFile = preferencesFile().getSiblingFile(Preferences::kOldFileName);
    writeFile(olderFile, preferencesWithOldPassword(kHash));
    // Without a keyring the hash stays in the settings while logged in.
    auto& user = start(platform::secret::makeMemoryStore(), preferencesWithOldPassword(kHash));
    ASSERT_TRUE(user.isValid());
    user.exit();
    for (const auto& file : { preferencesFile(), olderFile })
        EXPECT_FALSE(file.loadFileAsString().contains(kHash)) << file.getFileName();
    EXPECT_EQ(secrets().lookup("alice"), std::nullopt);
}

// A damaged settings file is kept aside for the user, and the copy held the
// older generation's hash after a logout. Now the logout takes it out of
// every copy kept aside, whatever shape the damage left it in, and keeps
// the rest of each copy as it was.
TEST_F(OnlineLoginTest, ALogoutTakesTheHashOutOfTheCopiesKeptAside)
{
    const auto folder = preferencesFile().getParentDirectory();
    const auto older = preferencesFile().getSiblingFile(Preferences::kOldFileName);
    // Cut after the hash, and cut inside it (no closing quote).
    const auto damaged = preferencesWithOldPassword(kHash).upToLastOccurrenceOf("/>", false, false);
    const auto cutInside = "<Preferences><UserInfo><Settings UserName='alice'\r\n Password='" + kHash;
    writeFile(older.getSiblingFile(older.getFileName() + ".unreadable"), cutInside);
    auto& user = start(platform::secret::makeMemoryStore(), damaged);
    const auto keptAside = Preferences::sm_pInstance->GetFileKeptAside();
    ASSERT_TRUE(keptAside.existsAsFile());
    ASSERT_TRUE(keptAside.loadFileAsString().contains(kHash));

    ASSERT_EQ(user.update("alice", "secret"), 202);
    user.exit();
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFiles))
        EXPECT_FALSE(entry.getFile().loadFileAsString().contains(kHash)) << entry.getFile().getFileName();
    // What the user may still want of the copy is there.
    EXPECT_TRUE(keptAside.loadFileAsString().contains("UserName=\"alice\""));
    EXPECT_TRUE(keptAside.loadFileAsString().startsWith("<?xml"));
    keptAside.deleteFile();
    older.getSiblingFile(older.getFileName() + ".unreadable").deleteFile();
}

TEST_F(OnlineLoginTest, UploadIsSignedAndCarriesTheApiDocumentOfTheItems)
{
    auto& user = start(platform::secret::makeMemoryStore());
    ASSERT_EQ(user.update("alice", "secret"), 202);

    RecordingListener listener;
    CTUOnLine client(0);
    client.AddListener(&listener);
    auto first = juce::parseXML("<Item ID='a1' Name='Lead' Type='Effect'><Effect_300 Gain='5'/></Item>");
    auto second = juce::parseXML(juce::String::fromUTF8("<Item ID='a2' Name='Caf\xc3\xa9 &amp; bar' Type='Set'/>"));
    client.Post({first.get(), second.get()});
    first.reset(); // the call copied them
    second.reset();
    client.Post({});

    const auto events = listener.waitFor(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].status, 201);
    EXPECT_EQ(events[1].status, 201);
    const auto uploads = service.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_THAT(uploads[0], testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto document = juce::parseXML(juce::String::fromUTF8(uploads[0].c_str()));
    ASSERT_NE(document, nullptr);
    const auto expected = juce::parseXML(juce::String::fromUTF8(
        "<tumbra_api version='1.0.0.0'><Item ID='a1' Name='Lead' Type='Effect'><Effect_300 Gain='5'/></Item>"
        "<Item ID='a2' Name='Caf\xc3\xa9 &amp; bar' Type='Set'/></tumbra_api>"));
    EXPECT_TRUE(document->isEquivalentTo(expected.get(), false));
    EXPECT_TRUE(juce::parseXML(juce::String::fromUTF8(uploads[1].c_str()))
                    ->isEquivalentTo(juce::parseXML("<tumbra_api version='1.0.0.0'/>").get(), false));

    const auto log = service.log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].request.method, "POST");
    EXPECT_EQ(log[1].request.header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_GE(log[1].request.headers.size(), 3u);
    EXPECT_EQ(log[1].request.headers[1].first, "User-Agent");
    EXPECT_EQ(log[1].request.headers[2].first, "X-WSSE");
    EXPECT_THAT(log[1].request.body, testing::StartsWith("p=%3C%3Fxml"));
    EXPECT_EQ(service.checkToken(log[1].request.header("X-WSSE")), std::optional<std::string>("alice"));
    // The signed upload went over verified TLS, as the login did.
    for (const auto& logged : log)
        EXPECT_TRUE(logged.secure);
}

// A secure address that names plain http is refused before anything is
// sent: the upload and the login answer 403 and say why.
TEST_F(OnlineLoginTest, SignedRequestsToAPlainHttpAddressAreRefusedUnsent)
{
    auto& user = start(platform::secret::makeMemoryStore());
    ASSERT_EQ(user.update("alice", "secret"), 202);
    const auto sent = service.log().size();

    RecordingListener listener;
    CTUOnLine client(0);
    client.AddListener(&listener);
    ScopedEnvironment plain(TUOnLineRequest::kSecureAddressVariable, service.address());
    client.Post({});
    ASSERT_EQ(listener.waitFor(1).size(), 1u);
    EXPECT_EQ(listener.events()[0].status, 403);
    const std::unique_ptr<juce::XmlElement> answer(
        CTUOnLineUserValidation::accountValidation("alice", CTUEncryption::HashPassword("secret")));
    CTUTumbraNetAPIParser parser(answer.get());
    EXPECT_EQ(parser.authStatus(), 403);
    EXPECT_THAT(parser.authMessage().toStdString(), testing::HasSubstr("is not an https address"));
    EXPECT_EQ(service.log().size(), sent);
    EXPECT_TRUE(service.uploads().empty());
}

TEST_F(OnlineLoginTest, UploadFailuresReachTheListenerAsStatuses)
{
    auto memory = platform::secret::makeMemoryStore();
    memory->store("alice", "0" + kHash.substring(1).toStdString()); // a wrong hash
    start(std::move(memory), "<Preferences><UserInfo><Settings UserName=\"alice\"/></UserInfo></Preferences>");

    RecordingListener listener;
    CTUOnLine client(0);
    client.AddListener(&listener);
    client.Post({});
    ASSERT_EQ(listener.waitFor(1).size(), 1u); // the address is read when the job runs
    {
        // Nobody listening at all: reported as the connection problem.
        ScopedEnvironment refused(TUOnLineRequest::kSecureAddressVariable,
                                  "https://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()));
        client.Post({});
        listener.waitFor(2);
    }
    const auto events = listener.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].status, 401); // post 0, auth 401
    EXPECT_EQ(events[1].status, 403);
    EXPECT_TRUE(service.uploads().empty());
}
} // namespace
