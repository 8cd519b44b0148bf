#include "app/core/Preferences.h"
#include "app/shell/WebBrowser.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace
{
using shelltest::ScopedNeighbour;

TEST(WebSearch, AddressesKeepOnlyTheSafeBytes)
{
    struct Case
    {
        const char* text;
        const char* query;
    } const cases[] = {
        { "two words", "two%20words" },
        { "a,b$c_d-e.f*g!h'i(j)", "a,b$c_d-e.f*g!h'i(j)" },
        { "x&q=1#y", "x%26q%3D1%23y" },
        { "caf\xc3\xa9~", "caf%C3%A9%7E" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tumbra::WebBrowser::searchAddress("host", juce::String::fromUTF8(c.text)),
                  juce::String("http://host/search?q=") + c.query);
}

TEST(WebSearch, OnlyAnHttpWordIsRemembered)
{
    for (const char* remembered : { "http://127.0.0.1/a", "go to http now", "http" })
        EXPECT_TRUE(Tumbra::WebBrowser::holdsHttpWord(remembered)) << remembered;
    for (const char* forgotten : { "https://example.org/", "xhttp://a", "http2://a", "", "about:blank" })
        EXPECT_FALSE(Tumbra::WebBrowser::holdsHttpWord(forgotten)) << forgotten;
}

// The browser in a window of its own on the display, with its start page and
// search on a loopback server.
class BrowserOnScreen : public testing::Test
{
protected:
    struct Windows : shelltest::FakeWindows
    {
        std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
        {
            if (kind == Tumbra::TemporaryView::webBrowser)
                return std::make_unique<Tumbra::WebBrowser>();
            return FakeWindows::createView(kind);
        }
    };

    BrowserOnScreen()
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        (*preferences).SetAttribute(PrefsWebsiteSection, {}, PrefsWebsiteURL, start());
        (*preferences).SetAttribute(PrefsWebsiteSection, {}, "SearchHost", "127.0.0.1:" + juce::String(server.port()));
        for (const char* path : { "/start", "/next" })
            server.route(path, { 200, "text/html", std::string("<html><body><h1>") + path + "</h1></body></html>" });
        server.route("/search", { 200, "text/html", "<html><body>found</body></html>" });
        GuiManager::CreateInstance();
        windows.pane.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        windows.pane.setVisible(true);
    }

    ~BrowserOnScreen() override
    {
        GuiManager::DestroyInstance();
        windows.pane.removeFromDesktop();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    juce::String start() const { return server.url("/start"); }
    juce::String next() const { return server.url("/next"); }

    Tumbra::WebBrowser& browser() const
    {
        return *dynamic_cast<Tumbra::WebBrowser*>(
            GuiManager::sm_pInstance->getTemporaryView(Tumbra::TemporaryView::webBrowser));
    }

    int requestsFor(const std::string& target) const
    {
        const auto seen = server.requests();
        return static_cast<int>(std::count(seen.begin(), seen.end(), target));
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < 15000; waited += 50)
        {
            if (condition())
                return true;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        }
        return condition();
    }

    // Types into a field's editor and presses Return there.
    static void typeAndReturn(LabelWithInlineEditor& field, const juce::String& text)
    {
        field.showEditor();
        auto* editor = field.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text, true);
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    }

    tumbra::test::LocalHttpServer server;
    shelltest::ScopedPreferences preferences;
    Windows windows;
    ScopedNeighbour<Tumbra::ShellWindows> slot { Tumbra::ShellNeighbours::windows, &windows };
};

TEST_F(BrowserOnScreen, BrowsesSearchesAndRemembersTheLastPage)
{
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    ASSERT_TRUE(gui->isWebBrowserShown());
    auto& view = browser();
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, 970, 480));

    // The start page loads and names itself in the address field.
    ASSERT_TRUE(waitFor([&] { return requestsFor("/start") > 0 && view.getAddressField().getText() == start(); }))
        << view.getAddressField().getText();

    // Return in the address field goes where it says.
    typeAndReturn(view.getAddressField(), next());
    ASSERT_TRUE(waitFor([&] { return requestsFor("/next") > 0 && view.getAddressField().getText() == next(); }));

    // The cancel button follows the search field; two words go as one query.
    auto& search = view.getSearchBox();
    EXPECT_FALSE(search.getCancelButton().isEnabled());
    typeAndReturn(search.getField(), "two words");
    EXPECT_TRUE(waitFor([&] { return requestsFor("/search?q=two%20words") > 0; }));
    EXPECT_TRUE(search.getCancelButton().isEnabled());
    search.getCancelButton().triggerClick();
    waitFor([&] { return search.getField().getText().isEmpty(); });
    EXPECT_TRUE(search.getField().getText().isEmpty());
    EXPECT_FALSE(search.getCancelButton().isEnabled());

    // An http address the field holds at closing comes back at the next showing.
    typeAndReturn(view.getAddressField(), next());
    ASSERT_TRUE(waitFor([&] { return view.getAddressField().getText() == next(); }));
    const int before = requestsFor("/next");
    gui->setWebBrowserShown(false, false);
    EXPECT_FALSE(view.isVisible());
    gui->setWebBrowserShown(true, false);
    EXPECT_EQ(view.getRequestedAddress(), next());
    EXPECT_TRUE(waitFor([&] { return requestsFor("/next") > before; }));

    // One that is not (its scheme runs on past "http") is forgotten.
    view.getAddressField().setText("https://127.0.0.1/x", juce::dontSendNotification);
    gui->setWebBrowserShown(false, false);
    EXPECT_EQ(Tumbra::WebBrowser::getLastURL().toString(true), PrefsWebsiteURLDefault.toString(true));
}
} // namespace
