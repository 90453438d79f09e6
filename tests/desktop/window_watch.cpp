/*
 * Keeps a record of each map event of the root window's direct children, with the name read as the
 * event is taken in, and answers questions from it. The constructor asks the server for those
 * events, readEvents() drains them into shown_, and waitForShown() and timesShown() both drain
 * before they look. Entries stay in shown_, so a window mapped before a wait begins still ends
 * that wait.
 */
#include "desktop/window_watch.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace glimmora::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A window can go between its map event and the look at its name; that must not end the test
// program, as Xlib's own handler would.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string hexId(unsigned long window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    return id;
}

}  // namespace

WindowWatch::WindowWatch(const std::string& display) {
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);  // watching from here on
}

WindowWatch::~WindowWatch() {
    if (display_) XCloseDisplay(display_);
}

std::string WindowWatch::nameOf(unsigned long window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        const Atom atom = XInternAtom(display_, property, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const int got = XGetWindowProperty(display_, window, atom, 0, 1024, False, AnyPropertyType,
                                           &type, &format, &count, &after, &data);
        if (got != Success || !data) continue;
        // Format 8 means bytes, so count is the length; with another format the name stays empty
        // and the next property is tried.
        std::string name = format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
        XFree(data);
        if (!name.empty()) return name;
    }
    return {};
}

void WindowWatch::readEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify)
            shown_.push_back({event.xmap.window, nameOf(event.xmap.window)});
    }
}

std::string WindowWatch::waitForShown(const std::string& name, Clock::time_point deadline,
                                      const std::function<bool()>& keepWaiting) {
    if (!display_) return {};
    for (;;) {
        readEvents();
        for (const Shown& s : shown_)
            if (s.name == name) return hexId(s.window);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Checked after the search, so a window already shown is returned even past the deadline.
        if (left.count() <= 0 || !keepWaiting()) return {};
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        // Sleeps until the connection has data, but 200 ms at most so that keepWaiting() is asked
        // again; with 50 ms left it sleeps 50.
        poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 200)));
    }
}

int WindowWatch::timesShown() {
    if (!display_) return 0;
    // False leaves the arrived events queued; True would discard the maps to be counted.
    XSync(display_, False);  // every event from before this call is in
    readEvents();
    return static_cast<int>(shown_.size());
}

}  // namespace glimmora::testing
