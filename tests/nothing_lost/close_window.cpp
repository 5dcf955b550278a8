/*
 * Looks for a top-level window by its exact title and sends it the message that a window manager's
 * close button sends. The connection to the display lives only for the one call.
 */
#include "CloseWindow.h"

#include <X11/Xlib.h>

// The window manager's close button: WM_DELETE_WINDOW to the game's window.
bool SendCloseToWindow(const std::string& display, const std::string& title) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    bool sent = false;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned n = 0;
    // Only direct children of the root are searched: a window manager that puts windows inside its
    // own frames would hide the game's window from this loop.
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !sent; ++i) {
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                if (title == name) {
                    XEvent e{};
                    e.xclient.type = ClientMessage;
                    e.xclient.window = children[i];
                    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
                    e.xclient.format = 32;
                    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
                    e.xclient.data.l[1] = CurrentTime;
                    // A nonzero result means Xlib could encode the event, not that the game has
                    // acted on it.
                    sent = XSendEvent(d, children[i], False, NoEventMask, &e) != 0;
                }
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    XFlush(d);
    XCloseDisplay(d);
    return sent;
}

