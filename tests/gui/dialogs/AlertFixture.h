/*
 * Gives each alert test its own surroundings and a way to read what a box showed. AlertTest sets
 * up the bundle folder, the resource and preferences singletons and an in-memory secret store,
 * then takes the singletons down again. A test hands DialogManager an answerer, which can call
 * describe() on the live box and return a button result; the copy is then compared after the box
 * has closed.
 */
#pragma once

#include "app/core/Preferences.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "platform/Bundle.h"
#include "platform/secret/SecretStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace dialogtest
{
// What an answered box showed, button by button.
struct ShownButton
{
    juce::String text;
    int result = 0;
    bool onReturn = false;
    bool onEscape = false;
};

struct ShownBox
{
    juce::String title;
    juce::String message;
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    std::vector<ShownButton> buttons;
    bool hasTickBox = false;
    juce::Rectangle<int> bounds;
};

// The command ID of a button is the result it stands for. Shortcuts are probed with plain Return
// and Escape, without modifiers.
inline ShownBox describe(Tumbra::AlertBox& box)
{
    ShownBox shown { box.getName(), box.getMessage(), box.getAlertType(), {}, box.getTickBox() != nullptr,
                     box.getBounds() };
    for (auto* button : box.getButtons())
        shown.buttons.push_back({ button->getButtonText(), button->getCommandID(),
                                  button->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)),
                                  button->isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::escapeKey)) });
    return shown;
}

void makeWindowManagerAtoms();

// As a base class of AlertTest it is built before the members, so the atoms exist before juceGui
// starts JUCE.
struct WindowManagerAtoms
{
    WindowManagerAtoms() { makeWindowManagerAtoms(); }
};

// A preferences store in the test's fresh home, the resources of a bundle,
// and no answerer or login window left over between tests. The boxes work
// before the window manager runs.
class AlertTest : public testing::Test, private WindowManagerAtoms
{
protected:
    explicit AlertTest(const juce::File& bundle = juce::File(TUMBRA_APP_BUNDLE_DIR))
    {
        // Comes first so that the resources created next belong to this bundle.
        platform::Bundle::setMainBundleFolder(bundle);
        CGRVResource::CreateInstance();
        Preferences::CreateInstance()->Load();
        // Holds no credential at first, so every test starts logged out.
        platform::secret::replaceSessionStore(platform::secret::makeMemoryStore());
    }

    ~AlertTest() override
    {
        // An answerer or login window may refer to locals of the finished test, so both are
        // dropped. This body runs before juceGui is destroyed, so the singletons go while JUCE is
        // still up.
        Tumbra::DialogManager::setAnswerer({});
        Tumbra::DialogManager::setLoginWindow({});
        Tumbra::TumbraOnlineAPI::deleteInstance();
        Preferences::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Logs the user in by storing the credential the account starts from.
    static void logIn(const juce::String& username)
    {
        // The old account has to go first, or getInstance() would return it without looking at the
        // new credential.
        Tumbra::TumbraOnlineAPI::deleteInstance();
        Tumbra::OnlineCredentialStore(platform::secret::sessionStore("Tumbra")).store(username, "hash");
        ASSERT_TRUE(Tumbra::TumbraOnlineAPI::getInstance()->getUser()->isValid());
    }

    // The account as the next start finds it with no stored credential.
    static void logOut()
    {
        Tumbra::TumbraOnlineAPI::deleteInstance();
        Tumbra::OnlineCredentialStore(platform::secret::sessionStore("Tumbra")).remove();
        ASSERT_FALSE(Tumbra::TumbraOnlineAPI::getInstance()->getUser()->isValid());
    }

    static void setSwitch(const char* attribute, const juce::String& value)
    {
        Preferences::sm_pInstance->SetAttribute(Tumbra::DialogManager::kConfirmationSection, "Settings", attribute,
                                                value);
    }

    static juce::String storedSwitch(const char* attribute)
    {
        // The fallback "absent" tells a switch that was never written from a stored "0" or "1".
        return Preferences::sm_pInstance->GetStringAttribute(Tumbra::DialogManager::kConfirmationSection, "Settings",
                                                             attribute, "absent");
    }

    juce::ScopedJuceInitialiser_GUI juceGui;
};
} // namespace dialogtest
