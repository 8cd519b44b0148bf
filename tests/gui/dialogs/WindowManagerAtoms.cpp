// Kept apart: Xlib's macros (None, Bool, Status) clash with the toolkit's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace dialogtest
{
// The toolkit looks the window-manager atoms up only if they exist and sends
// some of them unchecked with every new window; on a display whose window
// manager has not started yet (a loaded machine) they do not exist and the
// display ends the run. This connection makes them and stays open, so the
// server keeps them.
void makeWindowManagerAtoms()
{
    static Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                              "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                              "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS", "_NET_WM_STATE_ABOVE",
                              "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO" })
        XInternAtom(display, name, False);
    XSync(display, False);
}
} // namespace dialogtest
