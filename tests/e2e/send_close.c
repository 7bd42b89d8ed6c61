/* Asks a window to close as its close box does: a WM_PROTOCOLS message carrying WM_DELETE_WINDOW.
   Usage: send_close WINDOW_ID [KEY] (decimal or 0x hex; KEY an X key name such as space). Exits 0 when
   sent, 1 otherwise.
   With KEY, the key is pressed and let go first (through XTest, as xdotool does) and the close follows
   30 ms later from this same process: a close that must land inside a short wait after a key (the start
   pause after Space) then never depends on how soon a busy machine starts another program. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void Pause(long milliseconds) {
  struct timespec wait = {0, milliseconds * 1000000L};
  nanosleep(&wait, NULL);
}

/* Presses and lets go of the key named, 30 ms apart (a tap the game's latch keeps even if no frame reads
   the key while it is down). */
static int Tap(Display* display, const char* name) {
  KeySym symbol = XStringToKeysym(name);
  KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (!code) {
    fprintf(stderr, "send_close: no key %s\n", name);
    return 0;
  }
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XSync(display, False);
  Pause(30);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
  Pause(30);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: send_close WINDOW_ID [KEY]\n");
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "send_close: cannot open the display\n");
    return 1;
  }
  Window window = (Window)strtoul(argv[1], NULL, 0);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* supported = NULL;
  int count = 0;
  int understands = 0;
  if (XGetWMProtocols(display, window, &supported, &count)) {
    for (int i = 0; i < count; ++i) understands |= supported[i] == deleteWindow;
    XFree(supported);
  }
  if (!understands) {
    fprintf(stderr, "send_close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  if (argc == 3 && !Tap(display, argv[2])) {
    XCloseDisplay(display);
    return 1;
  }
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)deleteWindow;
  event.xclient.data.l[1] = CurrentTime;
  Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
