#include "app/core/Preferences.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/LoginDialog.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "platform/secret/SecretStore.h"
#include "tests/gui/dialogs/DialogScript.h"
#include "tests/gui/library/online/ExchangeProgram.h"
#include "tests/gui/toolkit/ToolkitFixture.h"
#include "tests/support/BusyCores.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <thread>

namespace
{
using namespace dialogtest;
using tumbra::test::ScopedEnvironment;

juce::String text(const char* key)
{
    return CGRVResource::sm_pInstance->GetLocalizedString(key);
}

// The login window against the stand-in service program, which knows
// alice / secret and logs every request; a stand-in "xdg-open" first in PATH
// writes down the addresses it is asked to open.
class LoginDialogTest : public toolkittest::ToolkitTest
{
protected:
    LoginDialogTest()
    {
        address.emplace(TUOnLineRequest::kAddressVariable, "http://127.0.0.1:" + program.value("port"));
        secureAddress.emplace(TUOnLineRequest::kSecureAddressVariable,
                              "https://127.0.0.1:" + program.value("secure-port"));
        caFile.emplace(TUOnLineRequest::kCaFileVariable, program.value("ca-file"));
        tumbra::test::writeFile(helper, "#!/bin/sh\necho \"$1\" >> '" + opened.getFullPathName() + "'\n");
        helper.setExecutePermission(true);
        platform::secret::replaceSessionStore(platform::secret::makeMemoryStore());
        Preferences::CreateInstance()->Load();
    }
    ~LoginDialogTest() override
    {
        Tumbra::TumbraOnlineAPI::deleteInstance();
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }

    static Tumbra::TumbraOnlineUser& user() { return *Tumbra::TumbraOnlineAPI::getInstance()->getUser(); }

    // The service's requests so far, one "https GET /..." line each.
    juce::StringArray requests() const
    {
        juce::StringArray lines;
        for (const auto& line : juce::StringArray::fromLines(log.loadFileAsString()))
            if (line.startsWith("http"))
                lines.add(line);
        return lines;
    }
    bool waitForRequests(int count) const
    {
        for (int waited = 0; waited < 10000; waited += 20)
        {
            if (requests().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The addresses the browser helper was asked to open so far.
    juce::StringArray openedAddresses() const
    {
        return juce::StringArray::fromLines(opened.loadFileAsString().trim());
    }

    // Focuses the field and types into it.
    static void typeInto(LoginDialog& dialog, const char* field, const juce::String& typed)
    {
        auto* editor = child<juce::TextEditor>(dialog, field);
        ASSERT_NE(editor, nullptr) << field;
        editor->grabKeyboardFocus();
        ASSERT_TRUE(editor->hasKeyboardFocus(false)) << field;
        type(dialog, typed);
    }
    // Whether the caret is in that field of the shown dialog, its window
    // holding the display's focus.
    static std::function<bool()> caretIn(const char* field)
    {
        return [field] {
            auto* dialog = focusedDialog();
            return dialog != nullptr && juce::Component::getCurrentlyFocusedComponent() == child(*dialog, field);
        };
    }
    static void escape() { press(*shownDialog(), juce::KeyPress(juce::KeyPress::escapeKey)); }
    static bool loginEnabled(LoginDialog& dialog) { return child(dialog, "ButtonLogin")->isEnabled(); }

    // Runs Show with the script and returns its result.
    static int show(Script& script, const juce::String& opening = {})
    {
        script.start();
        const int result = LoginDialog::Show(opening);
        EXPECT_FALSE(script.stalled()) << "the script stalled: a step never came";
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(modalWindow(), nullptr);
        return result;
    }

    tumbra::test::TempFolder folder;
    juce::File log = folder.child("requests.log");
    juce::File opened = folder.child("opened.txt");
    juce::File helper = folder.child("xdg-open");
    ScopedEnvironment path{"PATH", folder.path().toStdString() + ":/usr/bin:/bin"};
    ScopedEnvironment noProxy{"no_proxy", std::string("127.0.0.1")};
    tumbra::test::ExchangeProgram program{TUMBRA_EXCHANGE_SERVICE,
                                          {"--account", "alice:secret", "--log", log.getFullPathName().toStdString()}};
    std::optional<ScopedEnvironment> address, secureAddress, caFile;
};

class StatusListener : public Tumbra::UserListener
{
public:
    void UserStatusUpdated(Tumbra::User* user) override
    {
        valid = user->isValid();
        ++calls;
    }
    void waitForACall() const
    {
        for (int waited = 0; calls == 0 && waited < 10000; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::atomic<int> calls { 0 };
    std::atomic<bool> valid { false };
};

TEST_F(LoginDialogTest, ALoginClosesWithZeroStoresTheAccountAndIsValidatedAgain)
{
    StatusListener listener;
    user().AddListener(&listener);
    bool disabledWithOneField = false;
    Script script;
    juce::String focusedAtOpen;
    script
        .when(focusedDialog,
              [&] {
                  focusedAtOpen = juce::Component::getCurrentlyFocusedComponent()->getName();
                  typeInto(*shownDialog(), "EditorUserName", "alice");
              })
        .then([&] {
            auto& dialog = *shownDialog();
            disabledWithOneField = !loginEnabled(dialog);
            press(dialog, juce::KeyPress(juce::KeyPress::tabKey));
            ASSERT_TRUE(child(dialog, "EditorPassword")->hasKeyboardFocus(false)) << "Tab goes on to the password";
            type(dialog, "secret");
        })
        .then([&] {
            auto& dialog = *shownDialog();
            EXPECT_TRUE(loginEnabled(dialog));
            press(dialog, juce::KeyPress(juce::KeyPress::returnKey));
        });
    EXPECT_EQ(show(script), LoginDialog::kLoggedIn);
    EXPECT_EQ(focusedAtOpen, "EditorUserName") << "the caret waits in the first field";
    EXPECT_TRUE(disabledWithOneField);
    EXPECT_TRUE(user().isValid());
    EXPECT_EQ(user().getUsername(), "alice");
    EXPECT_EQ(platform::secret::sessionStore(Tumbra::TumbraOnlineAPI::kSecretStoreApplication).lookup("alice"),
              std::optional<std::string>(user().getPassword().toStdString()));

    // The login, then the background validation of the stored pair.
    ASSERT_TRUE(waitForRequests(2));
    listener.waitForACall();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.valid);
    EXPECT_TRUE(user().isValid());
    user().RemoveListener(&listener);
}

TEST_F(LoginDialogTest, AWrongPasswordAndAnUnreachableServiceWarnAndTheDialogStays)
{
    ASSERT_EQ(user().update("alice", "secret"), 202);
    StatusListener listener;
    user().AddListener(&listener);
    juce::StringArray titles;
    bool stayedAfterWrongPassword = false, stayedAfterConnectionProblem = false;
    const auto dismissAlert = [&] {
        titles.add(alertBox()->getName());
        alertBox()->exitModalState(0);
    };
    Script script;
    script
        .when(focusedDialog,
              [&] {
                  auto& dialog = *shownDialog();
                  typeInto(dialog, "EditorUserName", "alice");
                  typeInto(dialog, "EditorPassword", "wrong");
                  press(dialog, juce::KeyPress(juce::KeyPress::returnKey));
              })
        .when(shownAlert, dismissAlert)
        .then([&] {
            stayedAfterWrongPassword = shownDialog() != nullptr;
            program.stop();
            child<juce::Button>(*shownDialog(), "ButtonLogin")->triggerClick();
        })
        .when(shownAlert, dismissAlert)
        .then([&] {
            stayedAfterConnectionProblem = shownDialog() != nullptr;
            child<juce::Button>(*shownDialog(), "ButtonCancel")->triggerClick();
        });
    EXPECT_EQ(show(script), LoginDialog::kClosed);
    EXPECT_EQ(titles, juce::StringArray(text("AlertDialogWindow_CannotLogin_Title"),
                                        text("AlertDialogWindow_TumbraNETConnectionProblem_Title")));
    EXPECT_TRUE(stayedAfterWrongPassword);
    EXPECT_TRUE(stayedAfterConnectionProblem);
    EXPECT_FALSE(user().isValid()) << "a failed login logs out";
    EXPECT_EQ(Preferences::sm_pInstance->GetSection("UserInfo", false), nullptr);
    EXPECT_EQ(platform::secret::sessionStore(Tumbra::TumbraOnlineAPI::kSecretStoreApplication).lookup("alice"),
              std::nullopt);
    // Closing re-validates the empty pair, which tells the listeners.
    listener.waitForACall();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(listener.valid);
    user().RemoveListener(&listener);
}

TEST_F(LoginDialogTest, WithAFieldEmptyNothingIsSentAndA33rdCharacterIsDropped)
{
    StatusListener listener;
    user().AddListener(&listener);
    juce::String typedName;
    bool stillOpen = false;
    juce::juce_wchar passwordCharacter = 0;
    Script script;
    script
        .when(focusedDialog,
              [&] {
                  auto& dialog = *shownDialog();
                  typeInto(dialog, "EditorUserName", juce::String::repeatedString("abcd", 8) + "X");
                  typedName = child<juce::TextEditor>(dialog, "EditorUserName")->getText();
                  passwordCharacter = child<juce::TextEditor>(dialog, "EditorPassword")->getPasswordCharacter();
                  press(dialog, juce::KeyPress(juce::KeyPress::returnKey));
                  child<juce::Button>(dialog, "ButtonLogin")->triggerClick();
              })
        .then([&] {
            stillOpen = shownDialog() != nullptr && alertBox() == nullptr;
            press(*shownDialog(), juce::KeyPress(juce::KeyPress::escapeKey));
        });
    EXPECT_EQ(show(script), LoginDialog::kClosed);
    EXPECT_EQ(typedName, juce::String::repeatedString("abcd", 8));
    EXPECT_EQ(passwordCharacter, (juce::juce_wchar) '*');
    EXPECT_TRUE(stillOpen);
    // Nor does the background validation after the close: with no stored
    // account it is refused unsent. Its end is told to the listeners, after
    // any request it would have sent had reached the service.
    listener.waitForACall();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(listener.valid);
    user().RemoveListener(&listener);
    EXPECT_TRUE(requests().isEmpty()) << requests().joinIntoString("\n");
}

TEST_F(LoginDialogTest, ASecondShowGivesTwoAndTheLinksAndTheGivenAddressReachTheBrowser)
{
    const auto signUp = text("URL_TumbraOnline_UserRegistrationPage");
    const auto forgot = text("URL_TumbraOnline_ForgotPassword");
    ASSERT_TRUE(signUp.startsWith("https://"));
    ASSERT_TRUE(forgot.startsWith("https://"));
    int second = -1;
    juce::StringArray tooltips;
    // Each helper starts detached, so the next click waits until the last
    // one has written its address down.
    const auto openedCount = [this](int count) { return [this, count] { return openedAddresses().size() >= count; }; };
    const auto click = [&](const char* name) {
        auto* link = child<juce::HyperlinkButton>(*shownDialog(), name);
        tooltips.add(link->getTooltip());
        link->triggerClick();
    };
    Script script;
    script.when(focusedDialog, [&] { second = LoginDialog::Show({}); })
        .when(openedCount(1), [&] { click("LinkUserRegistration"); })
        .when(openedCount(2), [&] { click("LinkForgotPassword"); })
        .when(openedCount(3),
              [&] { press(*shownDialog(), juce::KeyPress('w', juce::ModifierKeys::commandModifier, 0)); });
    EXPECT_EQ(show(script, signUp + "?from=alert"), LoginDialog::kClosed);
    EXPECT_EQ(second, LoginDialog::kAlreadyOpen);
    EXPECT_EQ(tooltips, juce::StringArray(signUp, forgot));
    EXPECT_EQ(openedAddresses(), juce::StringArray(signUp + "?from=alert", signUp, forgot));
}

// The state a focus that leaves the new window and comes back can leave on
// a busy machine: the window holds the display's focus and counts as focused,
// and no field holds the keyboard focus. No further focus event comes, so the
// window itself puts the caret back.
TEST_F(LoginDialogTest, AFocusedWindowWithNoFieldFocusedGetsTheCaretBackInTheFirstField)
{
    bool lost = false;
    Script script;
    // The stuck state is made once the window is the active one: on a loaded
    // machine the window manager may still be handing the focus over when
    // the caret first shows.
    const auto caret = caretIn("EditorUserName");
    script
        .when([caret] { return caret() && modalWindow() != nullptr && modalWindow()->isActiveWindow(); },
              [&] {
                  juce::Component::unfocusAllComponents();
                  lost = juce::Component::getCurrentlyFocusedComponent() == nullptr && modalWindow()->isActiveWindow();
              })
        .when(caretIn("EditorUserName"), escape);
    EXPECT_EQ(show(script), LoginDialog::kClosed);
    EXPECT_TRUE(lost) << "the window was left focused with no field focused";
}

// Each show on a loaded machine opens with the caret in the user name, given
// by the window alone. Over a main window holding a focused field, as in the
// program: each close hands the focus back to it, and each show takes it away.
TEST_F(LoginDialogTest, EveryShowUnderLoadOpensWithTheCaretInTheUserName)
{
    constexpr int kShows = 300;
    juce::TextEditor field;
    field.setBounds(10, 10, 200, 24);
    toolkittest::OnDesktop main(field, 400, 300);
    field.grabKeyboardFocus();
    juce::StringArray without;
    {
        tumbra::test::BusyCores load;
        // A show without the caret waits out its script: a few tell enough.
        for (int i = 0; i < kShows && without.size() < 5; ++i)
        {
            // What the show had last, told when the caret never came.
            juce::String seen;
            const auto caret = caretIn("EditorUserName");
            Script script(10000);
            script.when(
                [&] {
                    auto* window = modalWindow();
                    auto* focused = juce::Component::getCurrentlyFocusedComponent();
                    seen = juce::String(window != nullptr && window->getPeer() != nullptr && window->getPeer()->isFocused()
                                            ? "window focused"
                                            : "window not focused")
                           + ", focus on " + (focused != nullptr ? focused->getName().quoted() : "nothing");
                    return caret();
                },
                escape);
            script.start();
            LoginDialog::Show({});
            if (script.stalled())
                without.add("show " + juce::String(i) + ": " + seen);
        }
    }
    EXPECT_TRUE(without.isEmpty()) << without.joinIntoString("\n");
}

TEST_F(LoginDialogTest, TheFrameAndTheSeparatorArePaintedInThreeShades)
{
    LoginDialog dialog(&user());
    EXPECT_EQ(dialog.getName(), "TULoginPane");
    ASSERT_EQ(dialog.getBounds(), juce::Rectangle<int>(0, 0, 290, 240));
    const auto image = dialog.createComponentSnapshot(dialog.getLocalBounds(), false);
    const juce::uint32 shades[] = { 0xFF1E1E1E, 0xFF323232, 0xFF464646 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(argb(image, 150, i), shades[i]) << "top edge " << i;
        EXPECT_EQ(argb(image, 289 - i, 120), shades[i]) << "right edge " << i;
        EXPECT_EQ(argb(image, 150, 239 - i), shades[i]) << "bottom edge " << i;
        EXPECT_EQ(argb(image, 22, 164 + i), shades[i]) << "separator start " << i;
        EXPECT_EQ(argb(image, 267, 164 + i), shades[i]) << "separator end " << i;
    }
    EXPECT_EQ(argb(image, 21, 165), 0xFF3C3C3Cu) << "the separator starts at 22";
    EXPECT_EQ(argb(image, 268, 165), 0xFF3C3C3Cu) << "and is w - 44 long";
}
} // namespace
