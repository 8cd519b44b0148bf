#pragma once

#include "gui/dialogs/TUTextEditor.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Tumbra
{
class User;
}

// The modal login to the online account: a user name, a password, Log In and
// Cancel, and links to the sign-up and forgotten-password pages. The login
// itself runs synchronously on the message thread; a wrong pair or an
// unreachable service is told in a warning box and the dialog stays open.
//
// Message thread only.
class LoginDialog : public juce::Component, public juce::TextEditor::Listener, public juce::Button::Listener
{
public:
    static constexpr int kWidth = 290;
    static constexpr int kHeight = 240;
    static constexpr int kMaxCharacters = 32;

    enum Result : int
    {
        kLoggedIn = 0,
        kClosed = 1,
        kAlreadyOpen = 2,
    };

    // Opens the login window and returns when it has closed: kLoggedIn,
    // kClosed, or kAlreadyOpen at once when a login window is already up.
    // A non-empty, well-formed address opens in the browser beside it. Every
    // close is followed by a background validation of the stored account.
    static int Show(const juce::String& address);

    // The dialog over the given account (the online access object's when null).
    explicit LoginDialog(Tumbra::User* user = nullptr);
    ~LoginDialog() override;

    // kLoggedIn once a login has succeeded, kClosed until then.
    int getResult() const noexcept { return m_iResult; }
    // The login button and Return: does nothing unless both fields hold text.
    void Login();

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress&) override;

    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;

private:
    class Link;

    void close();
    void warn(const char* titleKey, const char* messageKey);
    void setUpEditor(CTUTextEditor& editor, int focusOrder);
    void setUpLabel(CTULabel& label, juce::Justification alignment);

    Tumbra::User* m_pUser;
    int m_iResult = kClosed;
    CTUTextEditor m_editorUserName;
    CTUTextEditor m_editorPassword;
    CTULabel m_labelUserName;
    CTULabel m_labelPassword;
    CTULabel m_labelDontHaveAccount;
    CTUTextButton m_buttonLogin;
    CTUTextButton m_buttonCancel;
    std::unique_ptr<Link> m_linkUserRegistration;
    std::unique_ptr<Link> m_linkForgotPassword;

    JUCE_DECLARE_NON_COPYABLE(LoginDialog)
};
