#pragma once

#include "gui/library/online/TumbraOnlineUser.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The online-account page: the user name with a check mark while the account
// is logged in, an invitation to log in while it is not, the Log In button
// and a link to the sign-up page. The account's status changes, which may
// come from the online client's pool thread, reach the page as a message on
// the message thread.
class PreferencesTumbraOnline : public juce::Component,
                                public Tumbra::UserListener,
                                public juce::Button::Listener,
                                public juce::MessageListener
{
public:
    static constexpr int kRefreshMessage = 0x1233215;

    explicit PreferencesTumbraOnline(Tumbra::User* user);
    ~PreferencesTumbraOnline() override;

    // The application's login check and a user name: an account without a
    // name counts as logged out.
    bool isLoggedIn() const;
    void refresh();

    void resized() override;
    void paint(juce::Graphics&) override;
    void buttonClicked(juce::Button* button) override;
    void UserStatusUpdated(Tumbra::User* user) override;
    void handleMessage(const juce::Message& message) override;

    // Shows the login dialog; its result, 0 when logged in. Tests replace it.
    std::function<int()> showLogin;

private:
    void init();

    Tumbra::User* m_pUser;
    juce::Image m_check;
    juce::Image m_statusBackground;
    CTULabel m_clickLogIn { "LabelClickLogIn", {} };
    CTULabel m_userNameCaption { "LabelUserName", {} };
    CTULabel m_userName { "LabelYourUserName", {} };
    CTULabel m_dontHaveAccount { "LabelDontHaveAccount", {} };
    CTUTextButton m_login;
    juce::HyperlinkButton m_signUp;
};
