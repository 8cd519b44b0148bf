// Writes pictures of the login dialog, empty with the caret in the user
// name and filled in with the focus on the password, and the screen around
// the real login window with the window manager's title bar, into the folder
// given as the first argument; the language comes from the environment as
// for the application. Nothing is sent: the dialog never logs in here.
#include "foundation/GRVResource.h"
#include "gui/dialogs/LoginDialog.h"
#include "gui/dialogs/TUModalNativeWindow.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Lets pending focus changes and repaints take effect. Timers fire during it as well, which
// matters to WindowShot below.
void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Looks at direct children only. The first one with the name decides: if it is no TextEditor the
// result is null, even if a later child would match.
juce::TextEditor* editor(juce::Component& dialog, const char* name)
{
    for (auto* component : dialog.getChildren())
        if (component->getName() == name)
            return dynamic_cast<juce::TextEditor*>(component);
    return nullptr;
}

// Pumps before the snapshot, so callers can change text or focus and call this at once.
bool write(juce::Component& dialog, const juce::File& file)
{
    pump(400);
    const auto image = dialog.createComponentSnapshot(dialog.getLocalBounds());
    file.deleteFile();
    juce::FileOutputStream out(file);
    const bool ok = out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
    std::cout << file.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << "\n";
    return ok;
}

bool pictures(const juce::File& folder)
{
    LoginDialog dialog(Tumbra::TumbraOnlineAPI::getInstance()->getUser());
    // A component can take the keyboard focus only while it is showing on screen, so this comes
    // before the grabs below.
    dialog.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
    dialog.setVisible(true);
    dialog.toFront(true);
    pump(300);
    auto* name = editor(dialog, "EditorUserName");
    auto* password = editor(dialog, "EditorPassword");
    if (name == nullptr || password == nullptr)
        return false;
    name->grabKeyboardFocus();
    bool ok = write(dialog, folder.getChildFile("login-dialog.png"));

    // The second argument sends the change message, so the field's listeners hear of the text as
    // they would of typing.
    name->setText("alice", true);
    password->setText("secret", true);
    password->grabKeyboardFocus();
    password->selectAll();
    // write stands first so that the second picture is made even when the first one failed.
    ok = write(dialog, folder.getChildFile("login-dialog-filled.png")) && ok;
    dialog.removeFromDesktop();
    return ok;
}
// Once the login window is up and focused, takes the screen around it and
// closes it.
class WindowShot : private juce::Timer
{
public:
    // The timer starts here because the caller then blocks in Show; the ticks arrive through the
    // modal loop.
    explicit WindowShot(juce::File file) : m_file(std::move(file)) { startTimer(100); }
    bool taken() const noexcept { return m_bTaken; }

private:
    void timerCallback() override
    {
        auto* window = dynamic_cast<CTUModalNativeWindow*>(juce::Component::getCurrentlyModalComponent(0));
        // Ticks without the login window return uncounted. With the window up but nothing focused,
        // 49 ticks are let pass and the 50th goes on regardless, after about five seconds.
        if (window == nullptr || (juce::Component::getCurrentlyFocusedComponent() == nullptr && ++m_iWaits < 50))
            return;
        // Must come before the pump, whose message loop would otherwise run this callback again
        // inside itself.
        stopTimer();
        pump(300);
        // Leaves 24 pixels at the sides and bottom and 48 on top, for the title bar. A 290 x 240
        // window at 100,100 gives 338 x 312 at 76,52.
        const auto around = window->getScreenBounds().expanded(24).withTrimmedTop(-24);
        juce::ChildProcess import;
        m_file.deleteFile();
        // Runs the ImageMagick import command on the root window, since a component snapshot would
        // lack the title bar. As the old file was deleted, finding one afterwards proves that this
        // run wrote it.
        m_bTaken = import.start(juce::StringArray { "import", "-window", "root", "-crop",
                                                    juce::String(around.getWidth()) + "x"
                                                        + juce::String(around.getHeight()) + "+"
                                                        + juce::String(around.getX()) + "+" + juce::String(around.getY()),
                                                    m_file.getFullPathName() })
                   && import.waitForProcessToFinish(10000) && m_file.existsAsFile();
        std::cout << m_file.getFullPathName() << (m_bTaken ? "" : " (failed)") << "\n";
        // Done after a failed shot too, since Show returns only once the modal state ends.
        window->exitModalState(0);
    }

    juce::File m_file;
    int m_iWaits = 0;
    bool m_bTaken = false;
};

bool loginWindow(const juce::File& folder)
{
    // Has to exist before Show, which blocks until the shot closes the window.
    WindowShot shot(folder.getChildFile("login-window.png"));
    LoginDialog::Show({});
    return shot.taken();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: login_dialog_view <folder>\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();
    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    bool ok = true;
    {
        // Outlives both dialogs, and is taken back as the default look before it is destroyed.
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        ok = pictures(folder);
        ok = loginWindow(folder) && ok;
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Tumbra::TumbraOnlineAPI::deleteInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return ok ? 0 : 1;
}
