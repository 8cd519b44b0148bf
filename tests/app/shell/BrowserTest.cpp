#include "app/core/Preferences.h"
#include "app/shell/WebBrowser.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/Bundle.h"
#include "tests/app/shell/ShellFakes.h"
#include "tests/support/GuiWait.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MapState.h"

#include <gmock/gmock.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// The web view's process reads each UTF-8 byte of what it reports as a
// character of its own; the browser reads the text back as it was.
TEST(WebViewTexts, ReportedTextsComeBackAsTheyWere)
{
    struct Case
    {
        juce::String reported, meant;
    };
    const auto curly = juce::String::fromUTF8("Error resolving \xe2\x80\x9cnohost.invalid\xe2\x80\x9d");
    const auto guitar = juce::String::fromUTF8("\xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc");
    const Case cases[] = {
        { juce::String(juce::CharPointer_ASCII("Error resolving \xe2\x80\x9cnohost.invalid\xe2\x80\x9d")), curly },
        { "http://127.0.0.1/plain", "http://127.0.0.1/plain" },
        // Already characters beyond one byte, or bytes that are no UTF-8:
        // taken as they are.
        { guitar, guitar },
        { juce::String::charToString(0xe9) + "t\xc3", juce::String::charToString(0xe9) + "t\xc3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tumbra::WebBrowser::fromWebView(c.reported), c.meant) << c.meant;
}

TEST(WebViewTexts, TheErrorPageCarriesItsTextAsUtf8InPlainAscii)
{
    const auto error = juce::String::fromUTF8("\xe2\x80\x9c<b>\xe2\x80\x9d & more");
    const auto address = Tumbra::WebBrowser::errorPageAddress(error);
    ASSERT_TRUE(address.startsWith("data:text/html;charset=utf-8,"));
    for (auto c : address)
        ASSERT_LT((int) c, 128) << address;
    const auto page = juce::URL::removeEscapeChars(address.fromFirstOccurrenceOf(",", false, false));
    EXPECT_TRUE(page.contains(juce::String::fromUTF8("\xe2\x80\x9c&lt;b&gt;\xe2\x80\x9d &amp; more"))) << page;
}

// The threads of this process, by id.
std::set<std::string> threadsOfThisProcess()
{
    std::set<std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        threads.insert(task.path().filename().string());
    return threads;
}

std::string threadName(const std::string& id)
{
    std::ifstream comm("/proc/self/task/" + id + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Whether the thread sleeps (or has ended).
bool isAsleep(const std::string& id)
{
    std::ifstream stat("/proc/self/task/" + id + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto state = line.find(") ");
    return state == std::string::npos || line.compare(state + 2, 1, "S") == 0;
}

bool isMapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

// The browser in a window of its own on the display, with its start page and
// search on a loopback server.
class BrowserScene
{
public:
    struct Windows : shelltest::FakeWindows
    {
        std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
        {
            if (kind == Tumbra::TemporaryView::webBrowser)
                return std::make_unique<Tumbra::WebBrowser>();
            return FakeWindows::createView(kind);
        }
    };

    BrowserScene()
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

        // Here the web view runs in a fork of this process (the real program
        // starts a program of its own in the fork): a fork made while the
        // libraries' own thread starts up would inherit its locks held. The
        // libraries are loaded first, and the page made once that thread
        // sleeps.
        const auto before = threadsOfThisProcess();
        webView = dlopen("libwebkit2gtk-4.0.so", RTLD_LOCAL | RTLD_NOW);
        for (const auto& id : threadsOfThisProcess())
            if (before.count(id) == 0)
                libraryThreads.push_back(id);
        EXPECT_TRUE(waitFor([&] { return std::all_of(libraryThreads.begin(), libraryThreads.end(), isAsleep); }));
    }

    ~BrowserScene()
    {
        // Closed, the web view goes once its page is unloaded.
        auto* gui = GuiManager::sm_pInstance;
        if (gui->getTemporaryView(Tumbra::TemporaryView::webBrowser) != nullptr)
        {
            gui->setWebBrowserShown(false, false);
            EXPECT_TRUE(waitFor([&] { return !browser().hasPage(); }));
        }
        GuiManager::DestroyInstance();
        windows.pane.removeFromDesktop();
        if (webView != nullptr)
            dlclose(webView);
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

    // As long as the other windows' waits: the limit is only for a page that
    // never comes, and a loaded machine starts the web view's processes slowly.
    static bool waitFor(const std::function<bool()>& condition) { return tumbra::test::pumpUntil(condition); }

    // Types into a field's editor and presses Return there.
    static void typeAndReturn(LabelWithInlineEditor& field, const juce::String& text)
    {
        field.showEditor();
        auto* editor = field.getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text, true);
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    }

    // First: the framework's timers run only if the message loop is there
    // when the first of them starts.
    juce::MessageManager* const messages = juce::MessageManager::getInstance();
    tumbra::test::LocalHttpServer server;
    shelltest::ScopedPreferences preferences;
    Windows windows;
    ScopedNeighbour<Tumbra::ShellWindows> slot { Tumbra::ShellNeighbours::windows, &windows };
    void* webView = nullptr;
    // The threads that loading the web view's libraries started.
    std::vector<std::string> libraryThreads;
};

class BrowserOnScreen : public testing::Test, protected BrowserScene
{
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
    ASSERT_TRUE(waitFor([&] { return requestsFor("/next") > 0 && view.getAddressField().getText() == next(); }))
        << requestsFor("/next") << " requests, the address field shows " << view.getAddressField().getText();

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

// The web view is a native window inside the pane's: on the screen only
// while the browser is shown, and not before it is first shown (the menus
// ask whether it is shown at every start).
TEST_F(BrowserOnScreen, TheWebViewIsOnTheScreenOnlyWhileTheBrowserIsShown)
{
    using tumbra::test::viewableChildWindows;
    auto* gui = GuiManager::sm_pInstance;
    ASSERT_FALSE(gui->isWebBrowserShown());
    auto& view = browser();
    EXPECT_FALSE(view.hasPage());
    EXPECT_TRUE(viewableChildWindows(windows.pane).empty());

    const juce::Rectangle<int> pageArea(0, 45, 970, 435);
    for (int showing = 0; showing < 2; ++showing)
    {
        SCOPED_TRACE(showing);
        gui->setWebBrowserShown(true, false);
        EXPECT_TRUE(view.hasPage());
        ASSERT_TRUE(waitFor([&] {
            const auto shown = viewableChildWindows(windows.pane);
            return shown.size() == 1 && shown.front() == pageArea;
        }));
        ASSERT_TRUE(waitFor([&] { return view.getAddressField().getText() == start(); }));

        // The close button, as the user closes it.
        view.getCloseButton().triggerClick();
        ASSERT_TRUE(waitFor([&] { return !view.isVisible(); }));
        EXPECT_TRUE(viewableChildWindows(windows.pane).empty());
    }
}

// The program ends by closing the browser and then releasing it at once,
// while its page is still being unloaded: the page is left to the end of the
// program, off the screen, and what it reports afterwards (the loop runs on
// in the later tests) reaches no browser that is gone.
TEST_F(BrowserOnScreen, ClosingAndReleasingAtOnceLeavesThePageHarmless)
{
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    ASSERT_TRUE(waitFor([&] { return browser().getAddressField().getText() == start(); }));
    gui->hideAllTemporaryViews(false);
    GuiManager::DestroyInstance();
    GuiManager::CreateInstance();
    EXPECT_TRUE(tumbra::test::viewableChildWindows(windows.pane).empty());
}

// Closed while its start page still loads, the browser remembers that page,
// not the web view's own blank page that loaded before it.
TEST_F(BrowserOnScreen, ClosedWhileTheStartPageLoadsItRemembersThatPage)
{
    server.route("/start", { 200, "text/html", "<html><body>slow</body></html>", 0, -1, {}, 3000 });
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    ASSERT_TRUE(waitFor([&] { return requestsFor("/start") > 0; }));
    EXPECT_EQ(browser().getAddressField().getText(), start());
    gui->setWebBrowserShown(false, false);
    EXPECT_EQ(Tumbra::WebBrowser::getLastURL().toString(true), start());
}

// A search typed while the start page still loads goes out once it has
// loaded, and the page it finds names itself.
TEST_F(BrowserOnScreen, ASearchTypedWhileTheStartPageLoadsIsSentOnceItHasLoaded)
{
    server.route("/start", { 200, "text/html", "<html><body>slow</body></html>", 0, -1, {}, 3000 });
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    auto& view = browser();
    ASSERT_TRUE(waitFor([&] { return requestsFor("/start") > 0; }));
    typeAndReturn(view.getSearchBox().getField(), "late words");
    const juce::String found = server.url("/search?q=late%20words");
    EXPECT_TRUE(waitFor([&] { return view.getAddressField().getText() == found; }))
        << view.getAddressField().getText();
    EXPECT_EQ(requestsFor("/search?q=late%20words"), 1);
}

// An address being typed when the page ends its load stays in the field,
// and its Return goes there: the page naming itself in the field had closed
// the field's editor and dropped what was typed.
TEST_F(BrowserOnScreen, AnAddressBeingTypedWhenThePageEndsItsLoadIsKept)
{
    server.route("/start", { 200, "text/html", "<html><body>slow</body></html>", 0, -1, {}, 1500 });
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    auto& view = browser();
    ASSERT_TRUE(waitFor([&] { return requestsFor("/start") > 0; }));
    auto& field = view.getAddressField();
    field.showEditor();
    auto* editor = field.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText(next(), true);
    ASSERT_TRUE(waitFor([&] { return !view.isLoading(); }));
    ASSERT_TRUE(field.isBeingEdited()) << "the end of the load closed the address being typed";
    EXPECT_EQ(editor->getText(), next());
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(waitFor([&] { return requestsFor("/next") > 0 && field.getText() == next(); }))
        << field.getText();
}

// A page that fails shows its error in a page of the browser's own, with the
// text's characters as they were, and the field keeps the failed address.
TEST_F(BrowserOnScreen, AFailedLoadShowsItsErrorTextAndKeepsItsAddress)
{
    auto* gui = GuiManager::sm_pInstance;
    gui->setWebBrowserShown(true, false);
    auto& view = browser();
    ASSERT_TRUE(waitFor([&] { return view.getAddressField().getText() == start(); }));

    const juce::String failing = "http://nohost.invalid/";
    typeAndReturn(view.getAddressField(), failing);
    ASSERT_TRUE(waitFor([&] { return view.getErrorShown().isNotEmpty(); }));
    EXPECT_TRUE(view.getErrorShown().contains(juce::String::fromUTF8("\xe2\x80\x9cnohost.invalid\xe2\x80\x9d")))
        << view.getErrorShown();
    // Once the error page has loaded too, the field still names the failure.
    const auto settled = [&] { return view.getAddressField().getText() == failing; };
    EXPECT_TRUE(waitFor(settled)) << view.getAddressField().getText();
}

// The program ends as the framework shuts down, with a page just closed and
// left to the end (see above). Loading the web view's libraries starts a
// thread of theirs that sleeps for a while before it ends of itself; the
// framework's shutdown unloads the libraries, and were the process still
// there when that thread wakes, it would run in unmapped code. It runs to
// its end here: the process lives on until every thread that loading the
// libraries started has ended.
TEST(BrowserAtQuit, TheWebViewsThreadsRunToTheirEndAfterTheFrameworkHasShutDown)
{
    std::vector<std::string> libraryThreads;
    {
        juce::ScopedJuceInitialiser_GUI framework;
        BrowserScene scene;
        libraryThreads = scene.libraryThreads;
        auto* gui = GuiManager::sm_pInstance;
        gui->setWebBrowserShown(true, false);
        ASSERT_TRUE(BrowserScene::waitFor([&] { return scene.requestsFor("/start") > 0; }));
        gui->hideAllTemporaryViews(false);
        GuiManager::DestroyInstance();
        GuiManager::CreateInstance();
        // The scene lets go of the libraries: only the framework holds them.
    }
    // The threads of those still running, by id and name.
    const auto stillRunning = [&] {
        std::string still;
        const auto threads = threadsOfThisProcess();
        for (const auto& id : libraryThreads)
            if (threads.count(id) != 0)
                still += " " + id + " \"" + threadName(id) + "\"";
        return still;
    };
    for (int waited = 0; waited < 60000 && !stillRunning().empty(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stillRunning(), "") << "still running a minute after the shutdown";
    for (const char* library : { "libwebkit2gtk-4.0.so", "libjavascriptcoregtk-4.0.so", "libgtk-3.so" })
        EXPECT_TRUE(isMapped(library)) << library << " was unloaded";
}
} // namespace
