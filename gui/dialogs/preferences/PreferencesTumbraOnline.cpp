/*
 * Places the account page's widgets at fixed coordinates and keeps them in step with the login
 * state. A dialog that ends in a login and a status call from the account both post the same
 * message, and its handler repaints and calls refresh. No login state is stored here: refresh and
 * paint each ask isLoggedIn again. The account is not owned; the page listens to it from
 * construction to destruction, so an account that is given has to outlive the page.
 */
#include "gui/dialogs/preferences/PreferencesTumbraOnline.h"

#include "app/core/GRVMessage.h"
#include "foundation/GRVImageDecoder.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/dialogs/LoginDialog.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "resources/tools/artwork/CompiledArtwork.h"

PreferencesTumbraOnline::PreferencesTumbraOnline(Tumbra::User* user)
    : juce::Component("TUPreferencesTumbraNetPane"),
      m_pUser(user),
      m_login("ButtonLogin", Tumbra::preferencesText("Common_Action_Login"))
{
    showLogin = [] { return LoginDialog::Show({}); };
    init();
    // Has to follow init: the change of size calls resized, which places the children and runs
    // refresh, and that settles which labels show first.
    setSize(610, 180);
    if (m_pUser != nullptr)
        m_pUser->AddListener(this);
}

PreferencesTumbraOnline::~PreferencesTumbraOnline()
{
    if (m_pUser != nullptr)
    {
        // The account tells its listeners under this lock, from any thread.
        const juce::ScopedLock lock(*m_pUser->ObtainCriticalSection());
        // Waits for a round of notifications running on another thread, so that none is still
        // inside UserStatusUpdated when the page's members go.
        m_pUser->RemoveListener(this);
    }
}

void PreferencesTumbraOnline::init()
{
    // Through the one hardened decoder, like every other picture.
    m_check = CGRVImageDecoder::Decode(BinaryData::prefsCheckMark_png,
                                       static_cast<std::size_t>(BinaryData::prefsCheckMark_pngSize));
    // Without the resource store the picture stays invalid, and paint leaves it out.
    if (auto* resources = CGRVResource::sm_pInstance)
        m_statusBackground = resources->LoadImage("BackgroundLoginStatus", "png");

    const auto font = FontManager::preferences();
    struct LabelSetup
    {
        // A reference, because the loop below has to change the page's own label.
        CTULabel& label;
        juce::String text;
        juce::Justification justification;
        juce::uint32 colour;
    };
    // The colours are ARGB: 0xB8222222 is a dark grey with alpha 184 of 255. The user name has no
    // text yet; refresh fills it in.
    const LabelSetup labels[] = {
        { m_clickLogIn, Tumbra::preferencesText("Preferences_TumbraNET_ClickLoginButtonIfYouHaveAccount"),
          juce::Justification::centred, 0xB8222222 },
        { m_userNameCaption, Tumbra::preferencesText("Preferences_TumbraNET_UserName") + " : ",
          juce::Justification::centredRight, 0xD8222222 },
        { m_userName, {}, juce::Justification::centredLeft, 0xD8222222 },
        { m_dontHaveAccount, Tumbra::preferencesText("Preferences_TumbraNET_DontHaveTumbraAccount"),
          juce::Justification::centredLeft, 0xFFCCCCCC },
    };
    for (const auto& setup : labels)
    {
        setup.label.setText(setup.text, juce::dontSendNotification);
        setup.label.setFont(font);
        setup.label.setJustificationType(setup.justification);
        setup.label.setColour(juce::Label::textColourId, juce::Colour(setup.colour));
        setup.label.setEditable(false, false, false);
        setup.label.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
        setup.label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        addAndMakeVisible(setup.label);
    }

    m_login.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFFE2E2E2));
    // The light face needs dark text to be read.
    m_login.setColour(juce::TextButton::textColourOffId, juce::Colour(0xFF222222));
    m_login.addListener(this);
    addAndMakeVisible(m_login);

    // The address is a localized text too, so a language can lead to its own page. The button
    // opens it and the tooltip shows it.
    const auto address = Tumbra::preferencesText("URL_TumbraOnline_UserRegistrationPage");
    m_signUp.setButtonText(Tumbra::preferencesText("Common_Action_UserRegistration"));
    m_signUp.setURL(juce::URL(address));
    m_signUp.setTooltip(address);
    m_signUp.setFont(font, false, juce::Justification::centredLeft);
    m_signUp.setColour(juce::HyperlinkButton::textColourId, Tumbra::SelectedColour);
    addAndMakeVisible(m_signUp);
}

bool PreferencesTumbraOnline::isLoggedIn() const
{
    // The order matters: the null test comes first and guards the user name call at the end.
    return m_pUser != nullptr && Tumbra::DialogManager::checkLogin(false) && m_pUser->getUsername().isNotEmpty();
}

void PreferencesTumbraOnline::refresh()
{
    // The caption with the name and the invitation share one row, so exactly one of the two shows.
    // The name is emptied on logout. The check mark is no widget but drawn by paint, which is why
    // handleMessage repaints as well.
    const auto name = m_pUser != nullptr ? m_pUser->getUsername() : juce::String();
    const bool loggedIn = isLoggedIn();
    m_userNameCaption.setVisible(loggedIn);
    m_userName.setVisible(loggedIn);
    m_clickLogIn.setVisible(!loggedIn);
    m_userName.setText(loggedIn ? name : juce::String(), juce::dontSendNotification);
}

void PreferencesTumbraOnline::resized()
{
    m_clickLogIn.setBounds(32, 30, 368, 24);
    // The caption ends at 32 + 104 = 136, where the name starts. The name ends at 352, which
    // leaves room for the check mark at 373.
    m_userNameCaption.setBounds(32, 30, 104, 24);
    m_userName.setBounds(136, 30, 216, 24);
    m_login.setBounds(414, 27, 112, 28);
    m_dontHaveAccount.setBounds(24, 96, 376, 24);
    m_signUp.setBounds(27, 120, 224, 28);
    refresh();
}

void PreferencesTumbraOnline::paint(juce::Graphics& g)
{
    const int width = getWidth() - 30;
    const std::pair<int, juce::uint32> lines[] = { { 79, 0xFF585858 }, { 78, 0xFF424242 }, { 77, 0xFF282828 } };
    for (const auto& [y, colour] : lines)
    {
        g.setColour(juce::Colour(colour));
        g.fillRect(15, y, width, 1);
    }
    if (m_statusBackground.isValid())
        g.drawImageAt(m_statusBackground, 24, 25);
    if (isLoggedIn() && m_check.isValid())
        g.drawImage(m_check, 373, 31, 21, 21, 0, 0, m_check.getWidth(), m_check.getHeight());
}

void PreferencesTumbraOnline::buttonClicked(juce::Button* button)
{
    // Calling an empty std::function would throw, so a page without a dialog function ignores the
    // click.
    if (button != &m_login || !showLogin)
        return;
    if (showLogin() == 0)
        postMessage(new CGRVMessage(kRefreshMessage, 0, 0, this));
}

void PreferencesTumbraOnline::UserStatusUpdated(Tumbra::User*)
{
    // May run on a pool thread, so it touches no widget and only posts.
    postMessage(new CGRVMessage(kRefreshMessage, 0, 0, this));
}

void PreferencesTumbraOnline::handleMessage(const juce::Message& message)
{
    // Messages of another type, code or owner are ignored.
    const auto* grv = dynamic_cast<const CGRVMessage*>(&message);
    if (grv == nullptr || grv->m_iCode != kRefreshMessage || grv->m_pOwner != this)
        return;
    repaint();
    refresh();
}
