#include "tests/support/MapState.h"

// After the toolkit's headers: Xlib's macros (None, Bool, Status) clash with
// their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace tumbra::test
{
namespace
{
constexpr int kPatienceMs = 15000;

// A connection of the test's own, open for the whole run.
Display* display()
{
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// A window that is gone raises an error that would end the run; while the
// function runs, errors are ignored.
template <typename Function>
auto quietly(Function function)
{
    auto* const previous = XSetErrorHandler(ignoreError);
    const auto result = function();
    XSync(display(), False);
    XSetErrorHandler(previous);
    return result;
}

// The toolkit's connection holds its requests back until it next talks to
// the server; a question that needs an answer sends them all.
void flushToolkit()
{
    juce::Desktop::getMousePosition();
}

Window windowOf(const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? static_cast<Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle())) : 0;
}

MapState stateOf(Window window)
{
    if (window == 0 || display() == nullptr)
        return MapState::noWindow;
    XWindowAttributes attributes {};
    if (quietly([&] { return XGetWindowAttributes(display(), window, &attributes); }) == 0)
        return MapState::noWindow;
    switch (attributes.map_state)
    {
        case IsViewable: return MapState::viewable;
        case IsUnviewable: return MapState::unviewable;
        default: return MapState::unmapped;
    }
}

template <typename Condition>
bool pumpUntil(Condition condition)
{
    for (int waited = 0; waited < kPatienceMs; waited += 20)
    {
        if (condition())
            return true;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    return condition();
}
} // namespace

const char* toString(MapState state)
{
    switch (state)
    {
        case MapState::noWindow: return "no window";
        case MapState::unmapped: return "unmapped";
        case MapState::unviewable: return "unviewable";
        case MapState::viewable: return "viewable";
    }
    return "?";
}

MapState mapStateOf(const juce::Component& window)
{
    flushToolkit();
    return stateOf(windowOf(window));
}

void settleWindows()
{
    flushToolkit();
    auto* const connection = display();
    if (connection == nullptr)
        return;
    // A small managed window that asks for no focus, so that it takes none
    // from the windows under test.
    const Window probe = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 1, 1, 0, 0, 0);
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(connection, probe, &hints);
    const long noUserTime = 0;
    XChangeProperty(connection, probe, XInternAtom(connection, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&noUserTime), 1);
    XMapWindow(connection, probe);
    XSync(connection, False);
    // The window manager acts on map requests in the order the server made
    // them: once the probe is up, every earlier request has been handled.
    for (int waited = 0; waited < kPatienceMs && stateOf(probe) != MapState::viewable; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    XDestroyWindow(connection, probe);
    XSync(connection, False);
}

void nudgeToolkit(const juce::Component& window)
{
    const Window native = windowOf(window);
    if (native == 0 || display() == nullptr)
        return;
    const long nothing = 0;
    quietly([&] {
        return XChangeProperty(display(), native, XInternAtom(display(), "_TUMBRA_TEST_NUDGE", False), XA_CARDINAL,
                               32, PropModeReplace, reinterpret_cast<const unsigned char*>(&nothing), 1);
    });
}

void focusTheDesktop()
{
    if (display() == nullptr)
        return;
    XSetInputFocus(display(), DefaultRootWindow(display()), RevertToParent, CurrentTime);
    XSync(display(), False);
}

testing::AssertionResult isOnScreen(const juce::Component& window)
{
    if (pumpUntil([&] { return mapStateOf(window) == MapState::viewable; }))
        return testing::AssertionSuccess() << "viewable";
    return testing::AssertionFailure() << window.getName() << " is " << toString(mapStateOf(window))
                                       << " (visible " << window.isVisible() << ")";
}

testing::AssertionResult isOffScreen(const juce::Component& window)
{
    const auto off = [&] {
        settleWindows();
        return stateOf(windowOf(window)) != MapState::viewable;
    };
    if (pumpUntil(off))
        return testing::AssertionSuccess() << toString(mapStateOf(window));
    return testing::AssertionFailure() << window.getName() << " is viewable (visible " << window.isVisible() << ")";
}

std::vector<juce::Rectangle<int>> viewableChildWindows(const juce::Component& window)
{
    settleWindows();
    std::vector<juce::Rectangle<int>> found;
    const Window parent = windowOf(window);
    if (parent == 0 || display() == nullptr)
        return found;
    Window root = 0, parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (quietly([&] { return XQueryTree(display(), parent, &root, &parentOfParent, &children, &count); }) == 0)
        return found;
    XWindowAttributes outer {};
    quietly([&] { return XGetWindowAttributes(display(), parent, &outer); });
    const juce::Rectangle<int> area(0, 0, outer.width, outer.height);
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (quietly([&] { return XGetWindowAttributes(display(), children[i], &attributes); }) == 0
            || attributes.map_state != IsViewable)
            continue;
        // Helper windows parked outside (such as the 1x1 keyboard proxy of
        // an embedded view) show nothing.
        const juce::Rectangle<int> shown(attributes.x, attributes.y, attributes.width, attributes.height);
        if (shown.intersects(area))
            found.push_back(shown);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}
juce::Colour pixelOnScreen(const juce::Component& window, juce::Point<int> point)
{
    flushToolkit();
    const Window native = windowOf(window);
    if (native == 0 || display() == nullptr)
        return {};
    XImage* image = quietly(
        [&] { return XGetImage(display(), native, point.x, point.y, 1, 1, AllPlanes, ZPixmap); });
    if (image == nullptr)
        return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            ++shift;
        }
        return static_cast<juce::uint8>((pixel >> shift) & mask);
    };
    const juce::Colour colour(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
    XDestroyImage(image);
    return colour;
}
} // namespace tumbra::test
