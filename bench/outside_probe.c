/* What a key press costs a window, seen from the X server: presses KEYSYM (XTest), then takes
 * the time until the window's pixels first change (its first frame) and, for DURATION ms, how
 * long the window's client takes to answer a _NET_WM_PING (its GUI thread's longest stall).
 * Pings go out every 4 ms, one at a time; a client that is busy answers late.
 *
 *     outside_probe WINDOW KEYSYM DURATION_MS
 *
 * Prints "first_frame_ms F blocked_ms B stall_ms S": F from the press to the first changed
 * pixels, B the longest ping before them, S the longest ping after them. Built by
 * bench/outside_app_rules.sh with `cc -O2 outside_probe.c -lX11 -lXtst`. */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static Display* dpy;
static Window win, root;
static Atom wm_protocols, net_wm_ping;
static unsigned long serial;

static void send_ping(void)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = wm_protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)net_wm_ping;
    e.xclient.data.l[1] = (long)++serial; /* the "timestamp": which ping this is */
    e.xclient.data.l[2] = (long)win;
    XSendEvent(dpy, win, False, NoEventMask, &e);
    XFlush(dpy);
}

/* Waits for the answer to the last ping, at most `limit` ms; returns 1 when it came. */
static int wait_pong(double limit)
{
    const double end = now_ms() + limit;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == ClientMessage && e.xclient.message_type == wm_protocols
                && (Atom)e.xclient.data.l[0] == net_wm_ping && (unsigned long)e.xclient.data.l[1] == serial)
                return 1;
        }
        const double left = end - now_ms();
        if (left <= 0)
            return 0;
        struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, left < 2 ? 1 : (int)left);
    }
}

static XImage* grab(int w, int h) { return XGetImage(dpy, win, 0, 0, w, h, AllPlanes, ZPixmap); }

static int differs(XImage* a, XImage* b)
{
    return a->bytes_per_line != b->bytes_per_line || a->height != b->height
        || memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) != 0;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: outside_probe WINDOW KEYSYM DURATION_MS\n");
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy)
        return 1;
    win = (Window)strtoul(argv[1], NULL, 0);
    const KeySym sym = XStringToKeysym(argv[2]);
    const double duration = atof(argv[3]);
    root = DefaultRootWindow(dpy);
    wm_protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    net_wm_ping = XInternAtom(dpy, "_NET_WM_PING", False);
    /* The client answers on the root window (Qt sends to its structure and substructure). */
    XSelectInput(dpy, root, StructureNotifyMask | SubstructureNotifyMask);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, win, &attributes) || sym == NoSymbol)
        return 1;
    const int w = attributes.width, h = attributes.height;
    send_ping();
    if (!wait_pong(5000)) {
        fprintf(stderr, "outside_probe: the window's client doesn't answer pings\n");
        return 1;
    }
    XImage* before = grab(w, h);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const double start = now_ms();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    double first_frame = -1, blocked = 0, stall = 0;
    while (now_ms() - start < duration) {
        const double sent = now_ms();
        send_ping();
        const int answered = wait_pong(duration + 30000);
        const double took = now_ms() - sent;
        if (first_frame < 0) {
            /* A ping sent before the first frame waited for whatever came before it. */
            if (took > blocked)
                blocked = took;
            XImage* image = grab(w, h);
            if (differs(before, image))
                first_frame = now_ms() - start;
            XDestroyImage(image);
        } else if (took > stall) {
            stall = took;
        }
        if (!answered)
            break;
        struct timespec gap = {0, 4000000};
        nanosleep(&gap, NULL);
    }
    printf("first_frame_ms %.1f blocked_ms %.1f stall_ms %.1f\n", first_frame, blocked, stall);
    XDestroyImage(before);
    XCloseDisplay(dpy);
    return first_frame < 0;
}
