// The clipboard client: ConvertSelection requests and their SelectionNotify answers.
#include "x_clipboard_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace xtest {

namespace {
// display_ is kept as void* so the header needs no Xlib; every member turns it back into a
// Display* through this cast.
Display* Dpy(void* d) { return static_cast<Display*>(d); }
}  // namespace

// The client opens its own connection from DISPLAY. If that fails, display_ stays null, Connected
// reports false and window_ stays 0. The 1x1 window is never mapped: it only names the requestor
// that receives SelectionNotify and holds the property the owner writes into.
TClipboardClient::TClipboardClient() {
  Display* d = XOpenDisplay(nullptr);
  display_ = d;
  if (!d) return;
  window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
}

// window_ is only created once the display opened, so there is nothing to destroy without a
// connection.
TClipboardClient::~TClipboardClient() {
  if (!display_) return;
  XDestroyWindow(Dpy(display_), window_);
  XCloseDisplay(Dpy(display_));
}

bool TClipboardClient::ClipboardOwned() const {
  Display* d = Dpy(display_);
  // A missing connection reads as "not owned" rather than as an error.
  return d && XGetSelectionOwner(d, XInternAtom(d, "CLIPBOARD", False)) != None;
}

void TClipboardClient::RequestForVanishedWindow() {
  Display* d = Dpy(display_);
  // The conversion request and the destroy are queued in that order, and XSync sends both to the
  // server before returning. The owner therefore handles a request whose requestor window no
  // longer exists.
  Window gone = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                    XInternAtom(d, "KORVANE_PASTE", False), gone, CurrentTime);
  XDestroyWindow(d, gone);
  XSync(d, False);
}

// XSync pushes the request to the server before returning. Answer then only has to poll for the
// owner's reply.
void TClipboardClient::Request() {
  Display* d = Dpy(display_);
  XConvertSelection(d, XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "UTF8_STRING", False),
                    XInternAtom(d, "KORVANE_PASTE", False), window_, CurrentTime);
  XSync(d, False);
}

std::optional<std::string> TClipboardClient::Answer() {
  Display* d = Dpy(display_);
  // XPending only looks at events the server has already sent. Events of other types, or for other
  // windows, are dropped from the queue while searching.
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != SelectionNotify || e.xselection.requestor != window_) continue;
    // A property of None means the owner refused the conversion; this yields an empty string, the
    // same as empty text.
    if (e.xselection.property == None) return std::string();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // This reads at most 65536 32-bit units (256 KiB) and deletes the property once it has been
    // read. With format 8, items counts bytes.
    if (XGetWindowProperty(d, window_, e.xselection.property, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
      text.assign(reinterpret_cast<const char*>(data), items);
      XFree(data);
    }
    return text;
  }
  return std::nullopt;
}

}  // namespace xtest
