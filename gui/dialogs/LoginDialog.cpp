/*
 * Runs the modal login window and hands its outcome to the caller of Show(). The window's
 * constructor blocks in a modal loop until close() ends it, and Show() then reads the result from
 * the dialog that the window still owns. Inside that loop the editor and button callbacks lead to
 * Login(), which passes both texts to the user object and turns the returned status into a result
 * and a close, or into a warning box. A flag shared by the calls of Show() keeps a second window
 * from opening over the first.
 */
#include "gui/dialogs/LoginDialog.h"

#include "foundation/GRVResource.h"
#include "gui/dialogs/TUModalNativeWindow.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "platform/Process.h"

namespace
{
// Gives an empty string while the resource object does not exist, so a dialog built then has blank
// texts and its links hold an empty address.
juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

// The frame and the separator are drawn in these three greys, outermost
// (and topmost) first.
constexpr juce::uint32 kShades[] = { 0xFF1E1E1E, 0xFF323232, 0xFF464646 };

// True while a call of Show() has its window up. The modal loop goes on dispatching messages, so
// Show() can be entered again from within itself. A plain bool is enough because both calls run on
// the message thread.
bool s_bLoginWindowShown = false;
} // namespace

// A link that opens its page through the desktop's browser helper, never
// through a shell, and shows the page's address as its tooltip.
class LoginDialog::Link : public juce::HyperlinkButton
{
public:
    // The base class gets an empty URL because clicked() is overridden and uses m_sAddress alone.
    Link(const juce::String& name, const char* textKey, const char* addressKey, juce::Justification alignment)
        : juce::HyperlinkButton(localized(textKey), juce::URL()), m_sAddress(localized(addressKey))
    {
        setName(name);
        setFont(FontManager::preferences(), false, alignment);
        setColour(juce::HyperlinkButton::textColourId, Tumbra::SelectedColour);
        setTooltip(m_sAddress);
    }

    const juce::String& getAddress() const noexcept { return m_sAddress; }

protected:
    void clicked() override { platform::openInDefaultBrowser(m_sAddress); }

private:
    juce::String m_sAddress;
};

int LoginDialog::Show(const juce::String& address)
{
    // This return comes before clearFlag exists, so the refused call leaves the flag set for the
    // call that owns the open window.
    if (s_bLoginWindowShown)
        return kAlreadyOpen;
    s_bLoginWindowShown = true;
    // Clears the flag on every way out of the function, an exception included. It is declared
    // before the window, so the window is destroyed first and the flag falls last.
    struct ClearFlag
    {
        ~ClearFlag() { s_bLoginWindowShown = false; }
    } clearFlag;

    auto* dialog = new LoginDialog();
    // Blocks here until the modal state ends. The window owns the dialog from now on, so the raw
    // pointer is valid only as long as the window is.
    auto window = std::make_unique<CTUModalNativeWindow>(dialog, localized("Login_Window_Title"), address);
    // Must be read before window.reset(), which deletes the dialog too.
    const int result = dialog->getResult();
    if (auto* online = Tumbra::TumbraOnlineAPI::getInstance())
        if (auto* user = online->getUser())
            user->updateAsynchronously();
    window.reset();
    return result;
}

LoginDialog::LoginDialog(Tumbra::User* user)
    : m_pUser(user),
      m_editorUserName("EditorUserName", 0),
      m_editorPassword("EditorPassword", '*'),
      m_labelUserName("LabelUserName", localized("Preferences_TumbraNET_UserName") + " : "),
      m_labelPassword("LabelPassword", localized("Preferences_TumbraNET_Password") + " : "),
      m_labelDontHaveAccount("LabelDontHaveAccount", localized("Preferences_TumbraNET_DontHaveTumbraAccount")),
      m_buttonLogin("ButtonLogin", localized("Common_Action_OK")),
      m_buttonCancel("ButtonCancel", localized("Common_Action_Cancel"))
{
    setName("TULoginPane");
    // The user may still be null after this, in which case the dialog shows normally and Login()
    // returns without doing anything.
    if (m_pUser == nullptr)
        if (auto* online = Tumbra::TumbraOnlineAPI::getInstance())
            m_pUser = online->getUser();

    setUpEditor(m_editorUserName, 1);
    setUpEditor(m_editorPassword, 2);
    setUpLabel(m_labelUserName, juce::Justification::centredRight);
    setUpLabel(m_labelPassword, juce::Justification::centredRight);
    setUpLabel(m_labelDontHaveAccount, juce::Justification::centredLeft);

    m_buttonCancel.setExplicitFocusOrder(3);
    m_buttonLogin.setExplicitFocusOrder(4);
    for (auto* button : { &m_buttonCancel, &m_buttonLogin })
    {
        // A click on a button leaves the keyboard focus where it was, in the editor being typed
        // in.
        button->setWantsKeyboardFocus(false);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Both fields start empty; textEditorTextChanged() enables the button once each holds text.
    m_buttonLogin.setEnabled(false);

    m_linkUserRegistration = std::make_unique<Link>("LinkUserRegistration", "Common_Action_UserRegistration",
                                                    "URL_TumbraOnline_UserRegistrationPage",
                                                    juce::Justification::centredLeft);
    m_linkForgotPassword = std::make_unique<Link>("LinkForgotPassword", "Preferences_TumbraNET_ForgotYourPasswordLink",
                                                  "URL_TumbraOnline_ForgotPassword", juce::Justification::centredRight);
    addAndMakeVisible(*m_linkUserRegistration);
    addAndMakeVisible(*m_linkForgotPassword);

    // Comes last because setSize() calls resized(), which dereferences both links. The size is
    // also needed before the dialog is handed over, since the window takes its own size from its
    // content.
    setSize(kWidth, kHeight);
}

// Defined here, where Link is a complete type, because the unique_ptr members need that to delete
// their links.
LoginDialog::~LoginDialog() = default;

void LoginDialog::setUpEditor(CTUTextEditor& editor, int focusOrder)
{
    editor.setExplicitFocusOrder(focusOrder);
    editor.setMultiLine(false);
    editor.setReturnKeyStartsNewLine(false);
    editor.setInputRestrictions(kMaxCharacters);
    editor.setPopupMenuEnabled(false);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, Tumbra::SelectedColour);
    // The editor remembers this colour through colourChanged() and brings it back at each focus,
    // after focusLost() has hidden it.
    editor.setColour(juce::TextEditor::highlightColourId, Tumbra::SelectedColour.withAlpha(0.7f));
    editor.addListener(this);
    addAndMakeVisible(editor);
}

void LoginDialog::setUpLabel(CTULabel& label, juce::Justification alignment)
{
    label.setFont(FontManager::preferences());
    label.setJustificationType(alignment);
    label.setColour(juce::Label::textColourId, Tumbra::TextColour);
    label.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(label);
}

void LoginDialog::resized()
{
    const int w = getWidth();
    // Right-aligned text ends 8 pixels before its editor: at the width of 290 the label spans -34
    // to 126 and the editor starts at 134. The part left of zero is outside the dialog, so a long
    // translation is cut off there.
    m_labelUserName.setBounds(w - 324, 29, 160, 16);
    m_editorUserName.setBounds(w - 156, 24, 136, 24);
    m_labelPassword.setBounds(w - 324, 66, 160, 16);
    m_editorPassword.setBounds(w - 156, 61, 136, 24);
    m_linkForgotPassword->setBounds(26, 96, 244, 16);
    m_buttonCancel.setBounds(w - 194, 125, 85, 26);
    m_buttonLogin.setBounds(w - 103, 125, 85, 26);
    m_labelDontHaveAccount.setBounds(16, 179, 376, 24);
    m_linkUserRegistration->setBounds(19, 197, 224, 28);
}

void LoginDialog::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(Tumbra::BackgroundColour);
    for (int i = 0; i < 3; ++i)
    {
        g.setColour(juce::Colour(kShades[i]));
        // Each pass draws one ring a pixel further in and one separator line a pixel further down.
        // With i = 2 in a 290 by 240 dialog the ring is 286 by 236 at (2, 2) and the line lies at
        // y = 166.
        g.drawRect(i, i, w - 2 * i, h - 2 * i, 1);
        g.fillRect(22, 164 + i, w - 44, 1);
    }
}

bool LoginDialog::keyPressed(const juce::KeyPress& key)
{
    if (!CTUModalNativeWindow::isCloseKey(key))
        return false;
    // Returning true afterwards keeps the key from travelling on to the window, whose keyPressed()
    // handles the same keys.
    close();
    return true;
}

void LoginDialog::textEditorTextChanged(juce::TextEditor&)
{
    m_buttonLogin.setEnabled(m_editorUserName.getText().isNotEmpty() && m_editorPassword.getText().isNotEmpty());
}

void LoginDialog::textEditorReturnKeyPressed(juce::TextEditor&)
{
    Login();
}

void LoginDialog::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    close();
}

void LoginDialog::buttonClicked(juce::Button* button)
{
    if (button == &m_buttonLogin)
        Login();
    else if (button == &m_buttonCancel)
        close();
}

void LoginDialog::Login()
{
    const auto username = m_editorUserName.getText();
    const auto password = m_editorPassword.getText();
    // Return in an editor arrives here without passing the login button, so its disabled state
    // does not cover this case and the fields are tested again.
    if (username.isEmpty() || password.isEmpty() || m_pUser == nullptr)
        return;

    // Blocks the message thread until the status is known.
    const int status = m_pUser->update(username, password);
    m_iResult = kClosed;
    if (status == 202)
    {
        // Set before close(), since Show() takes the outcome from this member and not from the
        // value given to exitModalState().
        m_iResult = kLoggedIn;
        close();
    }
    else if (status == 401)
        warn("AlertDialogWindow_CannotLogin_Title", "AlertDialogWindow_CannotLogin_Message");
    else if (status == 403)
        warn("AlertDialogWindow_TumbraNETConnectionProblem_Title",
             "AlertDialogWindow_TumbraNETConnectionProblem_Message");
}

void LoginDialog::warn(const char* titleKey, const char* messageKey)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, localized(titleKey), localized(messageKey),
                                      localized("Common_Action_OK"), this);
}

void LoginDialog::close()
{
    // A dialog that was never put in a window is its own top-level component and has no modal
    // state to end, so nothing happens.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->exitModalState(0);
}
