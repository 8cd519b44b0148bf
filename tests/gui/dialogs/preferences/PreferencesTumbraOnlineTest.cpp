#include "gui/dialogs/preferences/PreferencesTumbraOnline.h"

#include "gui/library/online/TumbraOnlineAPI.h"
#include "platform/secret/SecretStore.h"
#include "tests/gui/dialogs/preferences/PageFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// An account whose name the test sets; it tells its listeners from a thread
// of its own, as the online client's pool does. Whether anyone is logged in
// is the application's check, over the online access object's account.
class FakeUser : public Tumbra::User
{
public:
    bool isValid() override { return valid; }
    int update(const juce::String&, const juce::String&) override { return 0; }
    void updateAsynchronously(const juce::String&, const juce::String&) override {}
    void updateAsynchronously() override {}
    void exit() override { valid = false; }
    juce::String getUsername() override { return name; }
    juce::String getPassword() override { return valid ? "hash" : ""; }
    juce::CriticalSection* ObtainCriticalSection() override { return &GetListenerLock(); }
    using Tumbra::User::GetNumListeners;

    void tellFromAnotherThread()
    {
        std::thread([this] {
            const juce::ScopedLock lock(*ObtainCriticalSection());
            for (int i = 0; i < GetNumListeners(); ++i)
                GetListener(i)->UserStatusUpdated(this);
        }).join();
    }

    bool valid = false;
    juce::String name;
};

class PreferencesTumbraOnlineTest : public preferencestest::PageTest
{
protected:
    ~PreferencesTumbraOnlineTest() override { logIn(false); }

    // The application's account as the next start finds it: logged in with
    // a stored credential, or without one.
    static void logIn(bool in)
    {
        Tumbra::TumbraOnlineAPI::deleteInstance();
        Tumbra::OnlineCredentialStore store(platform::secret::sessionStore("Tumbra"));
        if (in)
            store.store("alice", "hash");
        else
            store.remove();
    }

    // The page's account and the application's, in step.
    void account(bool valid, const juce::String& name)
    {
        logIn(valid);
        user.valid = valid;
        user.name = name;
    }

    // What the page shows: "in <name>" or "out".
    static juce::String shown(PreferencesTumbraOnline& page)
    {
        auto& prompt = child<juce::Label>(page, "LabelClickLogIn");
        auto& caption = child<juce::Label>(page, "LabelUserName");
        auto& name = child<juce::Label>(page, "LabelYourUserName");
        if (prompt.isVisible() == caption.isVisible() || caption.isVisible() != name.isVisible())
            return "mixed";
        return prompt.isVisible() ? (name.getText().isEmpty() ? "out" : "out with a name")
                                  : "in " + name.getText();
    }

    // Whether the check mark is drawn at its place.
    static bool checkDrawn(PreferencesTumbraOnline& page)
    {
        const auto image = page.createComponentSnapshot({ 373, 31, 21, 21 });
        return image.getPixelAt(10, 4).getGreen() > 120 && image.getPixelAt(10, 4).getRed() < 100;
    }

    FakeUser user;
};

TEST_F(PreferencesTumbraOnlineTest, ItShowsTheAccountAndFollowsItsChangesFromAnyThread)
{
    account(true, "alice");
    {
        PreferencesTumbraOnline page(&user);
        EXPECT_EQ(page.getBounds(), juce::Rectangle<int>(0, 0, 610, 180));
        EXPECT_EQ(shown(page), "in alice");
        EXPECT_TRUE(checkDrawn(page));

        // A failed background validation clears the account.
        account(false, "alice");
        user.tellFromAnotherThread();
        EXPECT_EQ(shown(page), "in alice"); // nothing touched off the message thread
        pump(50);
        EXPECT_EQ(shown(page), "out");
        EXPECT_FALSE(checkDrawn(page));

        // A password hash without a name is logged out here.
        account(true, "");
        user.tellFromAnotherThread();
        pump(50);
        EXPECT_EQ(shown(page), "out");
        EXPECT_EQ(user.GetNumListeners(), 1);
    }
    EXPECT_EQ(user.GetNumListeners(), 0);
}

TEST_F(PreferencesTumbraOnlineTest, OnlyALoginThatSucceedsRefreshesThePage)
{
    PreferencesTumbraOnline page(&user);
    auto& login = child<juce::Button>(page, "ButtonLogin");
    struct Case
    {
        int result;
        const char* expected;
    };
    // 0 logged in; anything else (closed, a login window already open) leaves
    // the page as it was, even though the account changed behind it.
    for (const auto& c : { Case { 1, "out" }, Case { -1, "out" }, Case { 0, "in bob" } })
    {
        page.showLogin = [&] {
            account(true, "bob");
            return c.result;
        };
        login.triggerClick();
        pump(50);
        EXPECT_EQ(shown(page), c.expected) << c.result;
        account(false, "");
        page.refresh();
    }
}
} // namespace
