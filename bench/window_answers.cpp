// Waits until a top-level window of the given name is shown and its program answers a ping
// (_NET_WM_PING): the moment the program has done what it does before its first turn of the
// event loop, and paints. Exit status 0 once answered, 1 when not within the time given, 2 with
// no display.
// Windows of that name shown before it starts are not the one it waits for.
// Usage: window_answers NAME [TIMEOUT_MS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long NowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// A window can go between the question and the answer: a question about it is no error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The viewable child of the root window named `name` that is not `old`, or None.
Window Shown(Display* display, const char* name, const std::vector<Window>& old) {
    Window root = DefaultRootWindow(display);
    Window parent = None;
    Window* children = nullptr;
    Window found = None;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        char* title = nullptr;
        if (std::find(old.begin(), old.end(), children[i]) != old.end() ||
            !XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        if (XFetchName(display, children[i], &title) && title && strcmp(title, name) == 0)
            found = children[i];
        if (title) XFree(title);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const long long deadline = NowMs() + (argc > 2 ? std::atoi(argv[2]) : 20000);
    // A server that many clients come and go on may turn one away for a moment.
    Display* display = XOpenDisplay(nullptr);
    for (int tries = 0; !display && tries < 200 && NowMs() < deadline; ++tries) {
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
        display = XOpenDisplay(nullptr);
    }
    if (!display) return 2;
    XSetErrorHandler(IgnoreErrors);
    // Windows of that name already there are another program's, or one on its way out.
    std::vector<Window> old;
    for (Window w; (w = Shown(display, argv[1], old)) != None;) old.push_back(w);
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, for whoever watches its children.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    Window window = None;
    while (window == None) {
        if (NowMs() > deadline) return 1;
        window = Shown(display, argv[1], old);
        if (window == None) {
            const timespec pause{0, 500000};
            nanosleep(&pause, nullptr);
        }
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    for (;;) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == ping &&
                static_cast<Window>(event.xclient.data.l[2]) == window)
                return 0;
        }
        const long long left = deadline - NowMs();
        if (left <= 0) return 1;
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left < 50 ? left : 50));
    }
}
