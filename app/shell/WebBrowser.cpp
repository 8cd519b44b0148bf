#include "app/shell/WebBrowser.h"

#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_extra/juce_gui_extra.h>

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

// The embedded page; every page may load, and a finished page names itself
// in the address field.
class BrowserComponent : public juce::WebBrowserComponent
{
public:
    explicit BrowserComponent(juce::Label& addressField)
        : juce::WebBrowserComponent(juce::WebBrowserComponent::Options {}),
          m_addressField(addressField)
    {
    }

    bool pageAboutToLoad(const juce::String&) override { return true; }
    void pageFinishedLoading(const juce::String& url) override
    {
        m_addressField.setText(url, juce::dontSendNotification);
    }
    void mouseDown(const juce::MouseEvent&) override {}

private:
    juce::Label& m_addressField;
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

    m_pPage = std::make_unique<BrowserComponent>(*m_pAddressField);
    addAndMakeVisible(*m_pPage);
    const auto address = m_lastURL.toString(true);
    navigate(address);
    m_pAddressField->setText(address, juce::dontSendNotification);
}

WebBrowser::~WebBrowser() = default;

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
    m_pPage->setBounds(0, kHeaderHeight, getWidth(), getHeight() - kHeaderHeight);
}

void WebBrowser::buttonClicked(juce::Button* button)
{
    if (button == m_pBackButton.get())
        m_pPage->goBack();
    else if (button == m_pForwardButton.get())
        m_pPage->goForward();
    else if (button == m_pReloadButton.get())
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
        m_pPage->setVisible(true);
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
    }
}

void WebBrowser::navigate(const juce::String& address)
{
    m_sRequested = address;
    m_pPage->goToURL(address);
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
    return "http://" + host + "/search?q=" + encoded;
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
