#include "app/shell/WebBrowser.h"

#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <csignal>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/prctl.h>

namespace Tumbra
{
namespace
{
const juce::Colour kTextColour { 0xffcccccc };
const juce::Colour kBackgroundColour { 0xff3c3c3c };
const juce::Colour kAddressTextColour { 0xff444444 };
constexpr int kHeaderHeight = 45;
// The host of the web search ("http://<host>/search?q=..."), a setting of the
// default web site's section.
constexpr const char* kSearchHostAttribute = "SearchHost";
constexpr const char* kSearchHostDefault = "www.google.com";

juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

std::unique_ptr<CTUTextButton> makeButton(const char* image, juce::Button::Listener& listener)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    button->SetImage(loadImage(image), 1);
    button->addListener(&listener);
    return button;
}

std::unique_ptr<LabelWithInlineEditor> makeField(juce::Colour text, juce::Colour background,
                                                 juce::Colour editorText)
{
    auto field = std::make_unique<LabelWithInlineEditor>(juce::String(), juce::String());
    field->setFont(FontManager::defaultFont(12.0f));
    field->setJustificationType(juce::Justification::centredLeft);
    field->setEditable(true, false, false);
    field->setColour(juce::Label::textColourId, text);
    field->setColour(juce::Label::backgroundColourId, background);
    field->setColour(juce::Label::textWhenEditingColourId, editorText);
    field->setMinimumHorizontalScale(1.0f);
    return field;
}

bool isLetterOrDigit(juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit(c);
}
} // namespace

// Every page this browser shows for a failed load starts so.
constexpr const char* kErrorPagePrefix = "data:text/html;charset=utf-8,";
constexpr const char* kBlankPage = "about:blank";

// The web view runs in a child process that the framework starts as the page
// is made. Left behind when this program ends without releasing it (a crash,
// a kill), that process spins on its closed pipe for ever; while the page is
// made, every child process is told to end with this one.
class EndsWithThisProcess
{
protected:
    EndsWithThisProcess()
    {
        static const bool registered = pthread_atfork(nullptr, nullptr, [] {
            if (s_bMakingPage)
                prctl(PR_SET_PDEATHSIG, SIGKILL);
        }) == 0;
        juce::ignoreUnused(registered);
        s_bMakingPage = true;
    }

    static void pageMade() { s_bMakingPage = false; }

private:
    static inline std::atomic<bool> s_bMakingPage { false };
};

// Making a page loads the web view's libraries into this process (the
// framework opens them by these names), and loading them starts a thread of
// theirs that sleeps in them for a while before it ends. The framework
// unloads them as it shuts down: were that thread still asleep then, it
// would wake in unmapped code, and nothing of ours can end it first. Opened
// once more never to be unloaded, they and everything they need stay until
// the process ends, however the page went.
namespace
{
void keepWebViewLibrariesLoaded()
{
    for (const char* library : { "libwebkit2gtk-4.0.so", "libgtk-3.so" })
        juce::ignoreUnused(dlopen(library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE));
}
} // namespace

// The embedded page; every page may load, and a finished page names itself
// in the address field.
class BrowserComponent : private EndsWithThisProcess, public juce::WebBrowserComponent
{
public:
    explicit BrowserComponent(juce::Label& addressField)
        : juce::WebBrowserComponent(juce::WebBrowserComponent::Options {}),
          m_addressField(addressField)
    {
        pageMade();
        keepWebViewLibrariesLoaded();
    }

    // Whether the web view has reported nothing for a while and has no load
    // of ours running. Only such a page may be released: the framework waits
    // for its reading thread as it goes, and that thread in turn waits for
    // this one while it hands over a report, so a report arriving during the
    // release would hang the program.
    bool isQuiet() const
    {
        constexpr juce::uint32 kQuietMs = 300;
        return m_load == Load::none && m_sPending.isEmpty()
               && juce::Time::getMillisecondCounter() - m_uLastReport >= kQuietMs;
    }

    // Goes to the address at once, or, while a page asked for loads, once it
    // has loaded: an address sent in the middle of a load cancels it, and the
    // web view then reports the cancelled load as a failed one.
    void go(const juce::String& address)
    {
        if (m_load != Load::none)
        {
            m_sPending = address;
            return;
        }
        m_load = Load::asked;
        m_sAsked = address;
        goToURL(address);
    }

    juce::String getErrorShown() const { return m_sError; }
    // A load of ours is asked for or under way.
    bool isLoading() const noexcept { return m_load != Load::none; }

    // Left to the end of the program: it reports nothing more to the browser.
    void abandon() { m_bAbandoned = true; }

    bool pageAboutToLoad(const juce::String& url) override
    {
        noteReport();
        if (m_bAbandoned)
            return false;
        ++m_iLoadsBegun;
        const auto address = WebBrowser::fromWebView(url);
        if (!address.startsWith(kErrorPagePrefix))
        {
            m_sLastBegun = address;
            m_bShowingError = false;
        }
        // The web view's own blank page at its start may still be under way
        // when our first address is asked for.
        const auto blank = [](const juce::String& text) { return text.startsWith(kBlankPage); };
        if (m_load == Load::asked && blank(url) == blank(m_sAsked))
            m_load = Load::begun;
        return true;
    }

    void pageFinishedLoading(const juce::String& url) override
    {
        noteReport();
        if (m_bAbandoned)
            return;
        m_iLoadsBegun = 0;
        // Only the end of our own load; an earlier one may end in between.
        if (m_load == Load::begun)
            m_load = Load::none;
        const auto address = WebBrowser::fromWebView(url);
        // The field keeps the failed address (the failed load ends naming
        // the page before it), a page unloaded while hidden names nothing,
        // and nor does one that ends before ours has begun (the web view's
        // own blank page at its start): the field keeps the address asked
        // for, which the browser remembers when it is closed.
        if (address.startsWith(kErrorPagePrefix))
            m_bShowingError = false;
        else if (isShowing() && !m_bShowingError && m_load != Load::asked)
            nameInField(address);
        if (m_load == Load::none && m_sPending.isNotEmpty())
        {
            const auto next = m_sPending;
            m_sPending.clear();
            go(next);
        }
    }

    bool pageLoadHadNetworkError(const juce::String& error) override
    {
        noteReport();
        if (m_bAbandoned)
            return false;
        // A load that a newer one replaced fails as well, and so does one
        // the error page replaces: nothing to show.
        if (!m_bShowingError && m_iLoadsBegun <= 1 && m_sPending.isEmpty())
        {
            m_bShowingError = true;
            m_sError = WebBrowser::fromWebView(error);
            if (isShowing())
                nameInField(m_sLastBegun);
            goToURL(WebBrowser::errorPageAddress(m_sError));
        }
        // The framework's own error page would show the text in the wrong
        // encoding.
        return false;
    }

    void newWindowAttemptingToLoad(const juce::String&) override { noteReport(); }
    void windowCloseRequest() override { noteReport(); }
    void mouseDown(const juce::MouseEvent&) override {}

private:
    void noteReport() { m_uLastReport = juce::Time::getMillisecondCounter(); }
    // Never while the user types an address there: setting a label's text
    // closes its editor and drops what is typed, and a page that ends its
    // load meanwhile would throw the address away before its Return came.
    void nameInField(const juce::String& address)
    {
        if (!m_addressField.isBeingEdited())
            m_addressField.setText(address, juce::dontSendNotification);
    }

    juce::Label& m_addressField;
    juce::uint32 m_uLastReport = juce::Time::getMillisecondCounter();
    // Our last address: asked for, then begun once the web view asks whether
    // it may load it, until that load ends.
    enum class Load
    {
        none,
        asked,
        begun
    } m_load = Load::none;
    juce::String m_sAsked;
    // The address of the last load begun, and whether its failure is shown.
    juce::String m_sLastBegun;
    bool m_bShowingError = false;
    bool m_bAbandoned = false;
    int m_iLoadsBegun = 0;
    juce::String m_sPending;
    juce::String m_sError;
};

// --- the search box

WebSearchBox::WebSearchBox() = default;

WebSearchBox::~WebSearchBox()
{
    if (m_pField != nullptr)
        m_pField->removeMouseListener(this);
}

void WebSearchBox::initialize()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    m_backgroundImage = loadImage("BackgroundSearch");
    m_pField = makeField(kTextColour, juce::Colours::black, kTextColour);
    m_pField->addMouseListener(this, false);
    m_pField->SetListener(this);
    addAndMakeVisible(*m_pField);
    m_pCancelButton = makeButton("SearchButtonCancel", *this);
    addAndMakeVisible(*m_pCancelButton);
    m_pCancelButton->setEnabled(false);
    setSize(juce::jmax(1, m_backgroundImage.getWidth()), juce::jmax(1, m_backgroundImage.getHeight()));
}

void WebSearchBox::paint(juce::Graphics& g)
{
    g.drawImageAt(m_backgroundImage, 0, 0);
}

void WebSearchBox::resized()
{
    if (m_pField == nullptr)
        return;
    m_pField->setBounds(20, 0, getWidth() - 40, getHeight());
    m_pCancelButton->setTopLeftPosition(getWidth() - 5 - m_pCancelButton->getWidth(),
                                        (getHeight() - m_pCancelButton->getHeight()) / 2);
}

void WebSearchBox::handleCommandMessage(int)
{
    m_pCancelButton->setEnabled(m_pField->getText().isNotEmpty());
    repaint();
    resized();
}

void WebSearchBox::buttonClicked(juce::Button* button)
{
    if (button != m_pCancelButton.get())
        return;
    m_pField->setText({}, juce::dontSendNotification);
    m_pCancelButton->setEnabled(false);
}

void WebSearchBox::OnHbkComponentEditorReturnKeyPressed(juce::Component*)
{
    if (m_pDelegate == nullptr)
        return;
    const auto text = m_pField->getText();
    if (text.isNotEmpty())
        m_pDelegate->retrunPressed(text);
    m_pCancelButton->setEnabled(m_pField->getText().isNotEmpty());
}

// --- the browser

juce::URL WebBrowser::m_lastURL = PrefsWebsiteURLDefault;

WebBrowser::WebBrowser()
{
    setName("WebBrowser");
    m_headerImage = loadImage("BackgroundItemInfoHeader");
    if (auto* preferences = Preferences::sm_pInstance)
        m_lastURL = juce::URL(preferences->GetStringAttribute(PrefsWebsiteSection, {}, PrefsWebsiteURL, {}));

    m_pAddressField = makeField(kAddressTextColour, juce::Colours::white, kTextColour);
    m_pAddressField->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    m_pAddressField->SetListener(this);
    addAndMakeVisible(*m_pAddressField);

    m_pCloseButton = makeButton("CommonButtonClose", *this);
    m_pBackButton = makeButton("BrowserButtonBack", *this);
    m_pForwardButton = makeButton("BrowserButtonForward", *this);
    m_pReloadButton = makeButton("BrowserButtonReload", *this);
    for (auto* button : { m_pCloseButton.get(), m_pBackButton.get(), m_pForwardButton.get(), m_pReloadButton.get() })
        addAndMakeVisible(*button);

    m_pSearchBox = std::make_unique<WebSearchBox>();
    addAndMakeVisible(*m_pSearchBox);
    m_pSearchBox->initialize();
    m_pSearchBox->setDelegate(this);

    // The page itself waits for the first showing.
    const auto address = m_lastURL.toString(true);
    m_sRequested = address;
    m_pAddressField->setText(address, juce::dontSendNotification);
}

WebBrowser::~WebBrowser()
{
    if (m_pPage == nullptr)
        return;
    removeChildComponent(m_pPage.get());
    if (m_pPage->isQuiet())
        return;
    // A page that may still report cannot be released without the risk of a
    // hang (see isQuiet), least of all while the program ends and the
    // message loop no longer runs: closing the browser on the way out unloads
    // its page. It is left to the end of the program, and its process ends
    // with ours.
    m_pPage->abandon();
    juce::ignoreUnused(m_pPage.release());
}

juce::String WebBrowser::getErrorShown() const
{
    return m_pPage != nullptr ? m_pPage->getErrorShown() : juce::String();
}

bool WebBrowser::isLoading() const
{
    return m_pPage != nullptr && m_pPage->isLoading();
}

void WebBrowser::paint(juce::Graphics& g)
{
    g.fillAll(kBackgroundColour);
    g.drawImage(m_headerImage, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(getWidth()),
                                                       static_cast<float>(kHeaderHeight)));
}

void WebBrowser::resized()
{
    m_pCloseButton->setTopLeftPosition(9, 10);
    m_pBackButton->setTopLeftPosition(m_pCloseButton->getRight() + 10, 11);
    m_pForwardButton->setTopLeftPosition(m_pBackButton->getRight() - 1, 11);
    m_pReloadButton->setTopLeftPosition(m_pForwardButton->getRight() + 10, 11);
    m_pSearchBox->setTopLeftPosition(getWidth() - m_pSearchBox->getWidth() - 20, 10);
    const int reloadRight = m_pReloadButton->getRight();
    m_pAddressField->setBounds(reloadRight + 10, 13, getWidth() - reloadRight - m_pSearchBox->getWidth() - 40, 20);
    if (m_pPage != nullptr)
        m_pPage->setBounds(0, kHeaderHeight, getWidth(), getHeight() - kHeaderHeight);
}

void WebBrowser::buttonClicked(juce::Button* button)
{
    if (m_pPage != nullptr && button == m_pBackButton.get())
        m_pPage->goBack();
    else if (m_pPage != nullptr && button == m_pForwardButton.get())
        m_pPage->goForward();
    else if (m_pPage != nullptr && button == m_pReloadButton.get())
        m_pPage->refresh();
    else if (button == m_pCloseButton.get())
    {
        repaint();
        postCommandMessage(0);
    }
}

void WebBrowser::handleCommandMessage(int)
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->hideAllTemporaryViews(false);
}

void WebBrowser::visibilityChanged()
{
    if (isVisible())
    {
        showPage();
        const auto address = m_lastURL.toString(true);
        m_pAddressField->setText(address, juce::dontSendNotification);
        navigate(address);
        repaint();
        resized();
    }
    else
    {
        const auto text = m_pAddressField->getText();
        m_lastURL = holdsHttpWord(text) ? juce::URL(text) : PrefsWebsiteURLDefault;
        hidePage();
    }
}

void WebBrowser::showPage()
{
    stopTimer();
    if (m_pPage == nullptr)
        m_pPage = std::make_unique<BrowserComponent>(*m_pAddressField);
    if (m_pPage->getParentComponent() != this)
        addAndMakeVisible(*m_pPage);
}

void WebBrowser::hidePage()
{
    if (m_pPage == nullptr || m_pPage->getParentComponent() != this)
        return;
    // The web view's window sits inside ours and stays on the screen while
    // its component is merely invisible; out of the hierarchy it comes off.
    // The hidden page is unloaded, so that nothing on it plays on.
    removeChildComponent(m_pPage.get());
    m_pPage->go(kBlankPage);
    // Released once quiet, which also ends the framework's reading thread.
    startTimer(100);
}

void WebBrowser::timerCallback()
{
    if (m_pPage != nullptr && !m_pPage->isQuiet())
        return;
    stopTimer();
    m_pPage.reset();
}

void WebBrowser::navigate(const juce::String& address)
{
    m_sRequested = address;
    if (m_pPage != nullptr)
        m_pPage->go(address);
}

void WebBrowser::OnHbkComponentEditorReturnKeyPressed(juce::Component* component)
{
    if (component == m_pAddressField.get())
        navigate(m_pAddressField->getText());
}

void WebBrowser::textChanged(const juce::String&)
{
}

void WebBrowser::retrunPressed(const juce::String& text)
{
    juce::String host = kSearchHostDefault;
    if (auto* preferences = Preferences::sm_pInstance)
        host = preferences->GetStringAttribute(PrefsWebsiteSection, {}, kSearchHostAttribute, host);
    navigate(searchAddress(host, text));
}

juce::String WebBrowser::searchAddress(const juce::String& host, const juce::String& text)
{
    return "http://" + host + "/search?q=" + percentEncoded(text);
}

juce::String WebBrowser::percentEncoded(const juce::String& text)
{
    juce::String encoded;
    const char* const hex = "0123456789ABCDEF";
    for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = static_cast<unsigned char>(*p);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || juce::String(",$_-.*!'()").containsChar(static_cast<juce::juce_wchar>(byte)))
            encoded += static_cast<char>(byte);
        else
        {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0f];
        }
    }
    return encoded;
}

juce::String WebBrowser::fromWebView(const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    for (auto c : text)
    {
        if (c > 0xff)
            return text;
        bytes.writeByte(static_cast<char>(c));
    }
    const auto* data = static_cast<const char*>(bytes.getData());
    const auto size = static_cast<int>(bytes.getDataSize());
    if (!juce::CharPointer_UTF8::isValidString(data, size))
        return text;
    return juce::String::fromUTF8(data, size);
}

juce::String WebBrowser::errorPageAddress(const juce::String& error)
{
    const auto escaped = error.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    const juce::String page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                              "<body style=\"font-family: sans-serif; color: #444444; margin: 24px\"><p>"
                              + escaped + "</p></body></html>";
    // Encoded whole, the page passes as plain ASCII to the web view.
    return kErrorPagePrefix + percentEncoded(page);
}

bool WebBrowser::holdsHttpWord(const juce::String& text)
{
    for (int at = text.indexOf("http"); at >= 0; at = text.indexOf(at + 1, "http"))
    {
        const bool before = at > 0 && isLetterOrDigit(text[at - 1]);
        const bool after = at + 4 < text.length() && isLetterOrDigit(text[at + 4]);
        if (!before && !after)
            return true;
    }
    return false;
}
} // namespace Tumbra
