#pragma once

#include "foundation/gui/HbkComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CTUTextButton;
class LabelWithInlineEditor;

namespace Tumbra
{
class BrowserComponent;

// The search field of the in-app browser with its cancel button; Return hands
// the text to its delegate.
class WebSearchBox : public juce::Component, private juce::Button::Listener, private CHbkComponentListener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void textChanged(const juce::String& text) = 0;
        virtual void retrunPressed(const juce::String& text) = 0;
    };

    WebSearchBox();
    ~WebSearchBox() override;

    // Builds the children; the owner calls it once after adding the box.
    void initialize();
    void setDelegate(Delegate* delegate) noexcept { m_pDelegate = delegate; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage(int commandId) override;

    LabelWithInlineEditor& getField() const { return *m_pField; }
    CTUTextButton& getCancelButton() const { return *m_pCancelButton; }

private:
    void buttonClicked(juce::Button* button) override;
    void OnHbkComponentEditorReturnKeyPressed(juce::Component* component) override;

    std::unique_ptr<LabelWithInlineEditor> m_pField;
    std::unique_ptr<CTUTextButton> m_pCancelButton;
    juce::Image m_backgroundImage;
    Delegate* m_pDelegate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WebSearchBox)
};

// The in-app web browser over the upper part of the main pane: close, back,
// forward and reload, an address field and a web search field above the
// page. Made once and then shown and hidden; the last address is remembered
// for the run of the program. The web view behind the page is a native
// window (and a process) of its own: it is made when the browser is shown,
// taken off the screen at once when the browser is hidden, and released as
// soon as its page is unloaded.
class WebBrowser : public juce::Component,
                   private juce::Timer,
                   private juce::Button::Listener,
                   private WebSearchBox::Delegate,
                   private CHbkComponentListener
{
public:
    WebBrowser();
    ~WebBrowser() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage(int commandId) override;
    void visibilityChanged() override;

    // The web-search address of the text: every byte of its UTF-8 form that
    // is no ASCII letter or digit or one of , $ _ - . * ! ' ( ) written as
    // %XX.
    static juce::String searchAddress(const juce::String& host, const juce::String& text);
    // The text percent-encoded as above.
    static juce::String percentEncoded(const juce::String& text);
    // A text the web view reports (an address, an error), which reaches us
    // with each UTF-8 byte read as a character of its own, as the text it was.
    static juce::String fromWebView(const juce::String& text);
    // The address of the page that shows a failed load's error text.
    static juce::String errorPageAddress(const juce::String& error);
    // Whether the text holds "http" as a word of its own.
    static bool holdsHttpWord(const juce::String& text);
    static juce::URL getLastURL() { return m_lastURL; }

    LabelWithInlineEditor& getAddressField() const { return *m_pAddressField; }
    WebSearchBox& getSearchBox() const { return *m_pSearchBox; }
    CTUTextButton& getCloseButton() const { return *m_pCloseButton; }
    // The address the page was last asked to show.
    juce::String getRequestedAddress() const { return m_sRequested; }
    // Whether the web view exists.
    bool hasPage() const noexcept { return m_pPage != nullptr; }
    // The error text of the last failed load the page showed, if any.
    juce::String getErrorShown() const;
    // Whether a page it was asked to show is still loading.
    bool isLoading() const;

private:
    void buttonClicked(juce::Button* button) override;
    void textChanged(const juce::String& text) override;
    void retrunPressed(const juce::String& text) override;
    void OnHbkComponentEditorReturnKeyPressed(juce::Component* component) override;
    void navigate(const juce::String& address);
    void showPage();
    void hidePage();
    void timerCallback() override;

    static juce::URL m_lastURL;

    std::unique_ptr<BrowserComponent> m_pPage;
    std::unique_ptr<CTUTextButton> m_pCloseButton;
    std::unique_ptr<WebSearchBox> m_pSearchBox;
    std::unique_ptr<LabelWithInlineEditor> m_pAddressField;
    std::unique_ptr<CTUTextButton> m_pBackButton;
    std::unique_ptr<CTUTextButton> m_pForwardButton;
    std::unique_ptr<CTUTextButton> m_pReloadButton;
    juce::Image m_headerImage;
    juce::String m_sRequested;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WebBrowser)
};
} // namespace Tumbra
