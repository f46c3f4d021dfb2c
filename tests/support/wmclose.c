/* Sends a window the close request that a window manager sends when the
 * user clicks the close button: a WM_PROTOCOLS ClientMessage carrying
 * WM_DELETE_WINDOW. xdotool's windowclose destroys the window instead,
 * which a program never sees as a close request.
 *
 * Usage: corvane_wmclose <window id, decimal or 0x-hex>
 * Exit status 0 when the message was sent, 1 on a bad argument, 2 when the
 * display cannot be opened, 3 when the window does not take WM_DELETE_WINDOW.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

static int takes_delete(Display *dpy, Window w, Atom del)
{
    Atom *protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(dpy, w, &protocols, &count)) {
        for (int i = 0; i < count; i++) {
            if (protocols[i] == del) {
                found = 1;
            }
        }
        XFree(protocols);
    }
    return found;
}

int main(int argc, char *argv[])
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 1;
    }
    char *end = NULL;
    unsigned long id = strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        fprintf(stderr, "%s: not a window id: %s\n", argv[0], argv[1]);
        return 1;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (dpy == NULL) {
        fprintf(stderr, "%s: cannot open display %s\n", argv[0], XDisplayName(NULL));
        return 2;
    }
    Window w = (Window)id;
    Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    if (!takes_delete(dpy, w, del)) {
        fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], id);
        XCloseDisplay(dpy);
        return 3;
    }
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)del;
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return 0;
}
