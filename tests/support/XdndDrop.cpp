// A second X client that drags files onto whatever window lies under a
// screen point and drops them there, speaking the X drag-and-drop protocol
// as a file manager does: the pointer glides to the point from 40 pixels to
// its left, and at every step the window under it is looked up again (a
// window that appears under the pointer during the drag takes it over, with
// a leave sent to the one before); enter with "text/uri-list", positions,
// and the drop once the target under the point accepts; the file list is
// served through the XdndSelection.
//
//   xdnd_drop X Y FILE...
//
// Exit status: 0 dropped and finished, 2 the target refused, 3 no target
// under the point, 4 no answer in time, 1 bad arguments or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>

#include <cctype>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Atoms
{
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)), selection(XInternAtom(d, "XdndSelection", False)),
          enter(XInternAtom(d, "XdndEnter", False)), position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)), leave(XInternAtom(d, "XdndLeave", False)),
          drop(XInternAtom(d, "XdndDrop", False)), finished(XInternAtom(d, "XdndFinished", False)),
          copy(XInternAtom(d, "XdndActionCopy", False)), uriList(XInternAtom(d, "text/uri-list", False)),
          targets(XInternAtom(d, "TARGETS", False))
    {
    }
    Atom aware, selection, enter, position, status, leave, drop, finished, copy, uriList, targets;
};

// Percent-encodes a path into a file URI.
std::string fileUri(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path)
    {
        if (std::isalnum(c) || std::strchr("/-_.~", c) != nullptr)
            uri += static_cast<char>(c);
        else
        {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// The XdndAware version of the window, or -1.
long awareVersion(Display* d, Window w, const Atoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = -1;
    if (XGetWindowProperty(d, w, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data != nullptr && count == 1 && format == 32)
        version = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return version;
}

// The topmost XdndAware window under the root point, descending through
// the window manager's frames.
Window findTarget(Display* d, int x, int y, const Atoms& atoms, long& version)
{
    Window root = DefaultRootWindow(d);
    Window at = root;
    for (int depth = 0; depth < 16; ++depth)
    {
        Window child = None;
        int cx = 0, cy = 0;
        if (!XTranslateCoordinates(d, root, at, x, y, &cx, &cy, &child))
            return None;
        if (child == None)
            return None;
        version = awareVersion(d, child, atoms);
        if (version >= 3)
            return child;
        at = child;
    }
    return None;
}

void sendClient(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

class Source
{
public:
    Source(Display* d, const Atoms& atoms, std::string list) : m_d(d), m_atoms(atoms), m_list(std::move(list))
    {
        m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d, atoms.selection, m_window, CurrentTime);
        XFlush(d);
    }
    ~Source() { XDestroyWindow(m_d, m_window); }
    Window window() const { return m_window; }

    // Serves selection requests for that long.
    void serveFor(int ms)
    {
        XClientMessageEvent none {};
        waitFor(None, none, ms);
    }

    // Serves selection requests until a client message of that type comes
    // from the target, or the time is up; the message's data in out.
    bool waitFor(Atom type, XClientMessageEvent& out, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
        {
            while (XPending(m_d) > 0)
            {
                XEvent e;
                XNextEvent(m_d, &e);
                if (e.type == SelectionRequest)
                    answer(e.xselectionrequest);
                else if (e.type == ClientMessage && e.xclient.message_type == type)
                {
                    out = e.xclient;
                    return true;
                }
            }
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(m_d), &fds);
            timeval tv { 0, 10000 };
            select(ConnectionNumber(m_d) + 1, &fds, nullptr, nullptr, &tv);
        }
        return false;
    }

private:
    void answer(const XSelectionRequestEvent& r)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = r.display;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = r.property == None ? r.target : r.property;
        if (r.target == m_atoms.uriList)
            XChangeProperty(m_d, r.requestor, reply.xselection.property, m_atoms.uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_list.data()), static_cast<int>(m_list.size()));
        else if (r.target == m_atoms.targets)
        {
            const Atom offered[] = { m_atoms.targets, m_atoms.uriList };
            XChangeProperty(m_d, r.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
        }
        else
            reply.xselection.property = None;
        XSendEvent(m_d, r.requestor, False, NoEventMask, &reply);
        XFlush(m_d);
    }

    Display* m_d;
    const Atoms& m_atoms;
    std::string m_list;
    Window m_window;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: xdnd_drop X Y FILE...\n");
        return 1;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    std::string list;
    for (int i = 3; i < argc; ++i)
        list += fileUri(argv[i]) + "\r\n";

    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return 1;
    const Atoms atoms(d);
    int result = 4;
    {
        Source source(d, atoms, list);
        const auto src = static_cast<long>(source.window());
        Window target = None;
        XClientMessageEvent status {};
        bool answered = false;
        constexpr int kSteps = 12;
        for (int step = 0; step <= kSteps; ++step)
        {
            const int px = x - 40 + 40 * step / kSteps;
            XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, px, y);
            XSync(d, False);
            long version = 0;
            const Window under = findTarget(d, px, y, atoms, version);
            if (under != target)
            {
                if (target != None)
                    sendClient(d, target, atoms.leave, src, 0, 0, 0, 0);
                target = under;
                answered = false;
                if (target != None)
                    sendClient(d, target, atoms.enter, src, std::min(version, 5L) << 24,
                               static_cast<long>(atoms.uriList), 0, 0);
            }
            if (target == None)
                continue;
            sendClient(d, target, atoms.position, src, 0, (px << 16) | (y & 0xffff), CurrentTime,
                       static_cast<long>(atoms.copy));
            answered = source.waitFor(atoms.status, status, 3000);
            if (!answered)
                break;
            // A pointer moving at a hand's pace: what the target shows in
            // answer has the time to appear.
            source.serveFor(40);
        }
        if (target == None)
            result = 3;
        else if (!answered)
            sendClient(d, target, atoms.leave, src, 0, 0, 0, 0);
        else if ((status.data.l[1] & 1) == 0)
        {
            sendClient(d, target, atoms.leave, src, 0, 0, 0, 0);
            result = 2;
        }
        else
        {
            sendClient(d, target, atoms.drop, src, 0, CurrentTime, 0, 0);
            XClientMessageEvent finished {};
            result = source.waitFor(atoms.finished, finished, 10000) ? 0 : 4;
        }
    }
    XCloseDisplay(d);
    return result;
}
