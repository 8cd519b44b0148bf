#pragma once

#include "app/core/Preferences.h"
#include "gui/library/online/TUOnLine.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "platform/secret/SecretStore.h"
#include "tests/support/ExchangeService.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tumbra::test
{
// The stand-in service, with the client's addresses and trusted certificate
// pointed at it for the test's duration.
class OnlineServiceTest : public testing::Test
{
protected:
    ExchangeService service{homeFolder().getChildFile("tls")};
    ScopedEnvironment address{TUOnLineRequest::kAddressVariable, service.address()};
    ScopedEnvironment secureAddress{TUOnLineRequest::kSecureAddressVariable, service.secureAddress()};
    ScopedEnvironment caFile{TUOnLineRequest::kCaFileVariable, service.caFile()};
    // A proxy of the machine's must not come between the client and loopback.
    ScopedEnvironment noProxy{"no_proxy", std::string("127.0.0.1")};

    // Waits (bounded) until the service has logged at least count requests.
    bool waitForRequests(std::size_t count, int timeoutMs = 5000) const
    {
        for (int waited = 0; waited < timeoutMs; waited += 10)
        {
            if (service.log().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// What a client told its listener, with the thread it was told on.
class RecordingListener : public CTUOnLineListener
{
public:
    struct Event
    {
        std::string kind;
        juce::Uuid searchId;
        std::shared_ptr<juce::XmlElement> library;
        int status = 0;
        std::thread::id thread;
    };

    void OnTUOnLineSearchReturned(const juce::Uuid& searchId, juce::XmlElement* library) override
    {
        add({"search", searchId, std::shared_ptr<juce::XmlElement>(library), 0, std::this_thread::get_id()});
    }
    void OnTUOnLinePostReturned(int status) override
    {
        add({"post", {}, nullptr, status, std::this_thread::get_id()});
    }
    void OnTUOnLineUserValidationFinished(CTUTumbraNetAPIParser::TumbraNetAPIStatusCodes status) override
    {
        add({"validation", {}, nullptr, status, std::this_thread::get_id()});
    }

    // Waits (bounded) until count events have come.
    std::vector<Event> waitFor(std::size_t count, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_events.size() >= count; });
        return m_events;
    }

    std::vector<Event> events()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }

private:
    void add(Event event)
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(std::move(event));
        }
        m_arrived.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Event> m_events;
};

// A secret store in memory that claims to outlive the run, as a keyring does.
class KeyringLikeStore : public platform::secret::Store
{
public:
    bool store(const std::string& account, const std::string& secret) override
    {
        return m_memory->store(account, secret);
    }
    std::optional<std::string> lookup(const std::string& account) override { return m_memory->lookup(account); }
    bool remove(const std::string& account) override { return m_memory->remove(account); }
    bool persistent() const override { return true; }

private:
    std::unique_ptr<platform::secret::Store> m_memory = platform::secret::makeMemoryStore();
};

// The preferences file of the test home, read by a fresh store; the account
// object and the store go with the fixture.
class OnlineAccountTest : public OnlineServiceTest
{
protected:
    ~OnlineAccountTest() override
    {
        Tumbra::TumbraOnlineAPI::deleteInstance();
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
        preferencesFile().deleteFile();
    }

    static juce::File preferencesFile()
    {
        return juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
            .getChildFile("NORB/Tumbra/Preferences3.xml");
    }

    // Loads the preferences (from the text, when given) with the secret
    // store in place, and creates the account object over them.
    Tumbra::TumbraOnlineUser& start(std::unique_ptr<platform::secret::Store> secrets,
                                    const juce::String& preferencesText = {})
    {
        if (secrets != nullptr)
            platform::secret::replaceSessionStore(std::move(secrets));
        if (preferencesText.isNotEmpty())
            writeFile(preferencesFile(), preferencesText);
        Preferences::CreateInstance()->Load();
        return *Tumbra::TumbraOnlineAPI::getInstance()->getUser();
    }

    static platform::secret::Store& secrets()
    {
        return platform::secret::sessionStore(Tumbra::TumbraOnlineAPI::kSecretStoreApplication);
    }

    static juce::XmlElement* userInfo() { return Preferences::sm_pInstance->GetSection("UserInfo", false); }
};
} // namespace tumbra::test
