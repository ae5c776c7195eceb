// XSETTINGS: a selection owned by the desktop's settings manager, whose window holds
// every setting in one property.
#include "host/sdl/desktop_settings.h"

#include <cstdint>
#include <cstring>
#include <string>

#ifdef KORVANE_SDL_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace host {

namespace {

// Reads the property's fields in the byte order it names.
class TReader {
 public:
  // Every read checks the remaining size first and leaves the position unchanged when the data
  // runs out.
  TReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  bool Byte(uint8_t& v) {
    if (pos_ + 1 > size_) return false;
    v = data_[pos_++];
    return true;
  }
  bool Card16(uint16_t& v) {
    if (pos_ + 2 > size_) return false;
    const unsigned char* p = data_ + pos_;
    // For the bytes 0x12 0x34, big-endian order gives 0x1234 and little-endian order gives 0x3412.
    v = big_ ? static_cast<uint16_t>(p[0] << 8 | p[1]) : static_cast<uint16_t>(p[1] << 8 | p[0]);
    pos_ += 2;
    return true;
  }
  bool Card32(uint32_t& v) {
    if (pos_ + 4 > size_) return false;
    const unsigned char* p = data_ + pos_;
    v = big_ ? (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3])
             : (uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
    pos_ += 4;
    return true;
  }
  // Text of n bytes, then padding to a multiple of four.
  bool Text(size_t n, std::string& out) {
    // For example, n = 5 pads to 8. For n close to SIZE_MAX the rounding wraps to a small value,
    // and padded < n rejects that case.
    size_t padded = (n + 3) & ~size_t{3};
    if (pos_ + padded > size_ || padded < n) return false;
    out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += padded;
    return true;
  }
  bool Skip(size_t n) {
    if (pos_ + n > size_) return false;
    pos_ += n;
    return true;
  }
  void SetBigEndian(bool big) { big_ = big; }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  bool big_ = false;
};

}  // namespace

// The header is a byte-order byte (0 little, 1 big), three skipped bytes, a serial and a setting
// count. Each setting is a type byte, a skipped byte, a name length, the padded name and a
// last-change serial, followed by a value whose size depends on the type.
TDesktopSettings ParseXSettings(const unsigned char* data, size_t size) {
  TDesktopSettings s;
  TReader r(data, size);
  uint8_t order = 0;
  uint32_t serial = 0, count = 0;
  // A byte-order value other than 0 or 1 rejects the whole property, so both fields stay -1.
  if (!r.Byte(order) || order > 1 || !r.Skip(3)) return s;
  r.SetBigEndian(order == 1);
  if (!r.Card32(serial) || !r.Card32(count)) return s;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    uint16_t nameLength = 0;
    uint32_t lastChange = 0;
    std::string name;
    if (!r.Byte(type) || !r.Skip(1) || !r.Card16(nameLength) || !r.Text(nameLength, name) || !r.Card32(lastChange))
      return s;
    if (type == 0) {
      uint32_t value = 0;
      if (!r.Card32(value)) return s;
      // Read as signed, 0xFFFFFFFF becomes -1, and the checks below drop it.
      auto v = static_cast<int32_t>(value);
      // The interval must be positive, while a distance of zero is accepted.
      if (name == "Net/DoubleClickTime" && v > 0) s.doubleClickMs = v;
      if (name == "Net/DoubleClickDistance" && v >= 0) s.doubleClickDistance = v;
    } else if (type == 1) {
      uint32_t length = 0;
      std::string ignored;
      // The string is read only to step over it and its padding.
      if (!r.Card32(length) || !r.Text(length, ignored)) return s;
    } else if (type == 2) {
      if (!r.Skip(8)) return s;  // a colour: four 16-bit channels
    } else {
      return s;  // an unknown kind: its size is unknown too
    }
  }
  return s;
}

// Each call opens and closes its own connection to the display. Without X11 support it returns
// both fields as -1.
TDesktopSettings ReadDesktopSettings() {
  TDesktopSettings s;
#ifdef KORVANE_SDL_X11
  Display* display = XOpenDisplay(nullptr);
  if (!display) return s;
  // On screen 0 the selection is "_XSETTINGS_S0".
  std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  Atom selectionAtom = XInternAtom(display, selection.c_str(), False);
  Atom settingsAtom = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  // The manager may vanish between the two requests; errors are ignored then.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (Window owner = XGetSelectionOwner(display, selectionAtom); owner != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so this asks for up to 4 MiB. With format 8, items is
    // the number of bytes.
    if (XGetWindowProperty(display, owner, settingsAtom, 0, 1 << 20, False, settingsAtom, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
      if (type == settingsAtom && format == 8) s = ParseXSettings(data, items);
      XFree(data);
    }
  }
  // The sync makes any errors from these requests arrive while the ignoring handler is still
  // installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
#endif
  return s;
}

}  // namespace host
