#include "platform/display/X11Tray.h"

#include <algorithm>
#include <string>

#include "platform/display/TextCodec.h"
#include "platform/shell/Shell.h"
#include "platform/user/WinUser.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace plat::display {

namespace {

constexpr long kRequestDock = 0;       // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kXembedMapped = 1;      // XEMBED_MAPPED
constexpr int kDockSize = 22;          // what we ask for; the tray decides
constexpr int kStandInSize = 32;
constexpr int kStandInGap = 8;
constexpr Time kDoubleClickMs = 500;   // the platform's default double-click time
constexpr COLORREF kStandInBackground = RGB(212, 208, 200);

}  // namespace

X11Tray::X11Tray(const X11Canvas& canvas, int screen, int screenWidth, int screenHeight)
    : canvas_(canvas),
      dpy_(canvas.dpy()),
      screen_(screen),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      root_(RootWindow(dpy_, screen)) {
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  selection_ = XInternAtom(dpy_, selection.c_str(), False);
  opcode_ = XInternAtom(dpy_, "_NET_SYSTEM_TRAY_OPCODE", False);
  xembedInfo_ = XInternAtom(dpy_, "_XEMBED_INFO", False);
  manager_ = XInternAtom(dpy_, "MANAGER", False);
  netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  watchManager();
}

X11Tray::~X11Tray() { removeAll(); }

::Window X11Tray::manager() const { return XGetSelectionOwner(dpy_, selection_); }

void X11Tray::watchManager() {
  watchedManager_ = manager();
  // Its end is how we learn the tray went away.
  if (watchedManager_) XSelectInput(dpy_, watchedManager_, StructureNotifyMask);
}

X11Tray::Slot* X11Tray::find(HWND hwnd, UINT id) {
  for (Slot& s : slots_) {
    if (s.hwnd == hwnd && s.id == id) return &s;
  }
  return nullptr;
}

X11Tray::Slot* X11Tray::findWindow(::Window window) {
  for (Slot& s : slots_) {
    if (s.window == window) return &s;
  }
  return nullptr;
}

bool X11Tray::owns(::Window window) const {
  if (window == root_ || (watchedManager_ && window == watchedManager_)) return true;
  return std::any_of(slots_.begin(), slots_.end(), [window](const Slot& s) { return s.window == window; });
}

X11Tray::Placement X11Tray::placement(HWND hwnd, UINT id) const {
  for (const Slot& s : slots_) {
    if (s.hwnd == hwnd && s.id == id) return Placement{s.window, s.docked};
  }
  return {};
}

std::vector<X11Tray::Placed> X11Tray::placements() const {
  std::vector<Placed> out;
  for (const Slot& s : slots_) out.push_back(Placed{s.hwnd, s.id, Placement{s.window, s.docked}});
  return out;
}

void X11Tray::setNames(const Slot& slot) {
  const std::string tip = slot.tip.empty() ? std::string("Notification icon") : slot.tip;
  XStoreName(dpy_, slot.window, tip.c_str());
  const std::string utf8 = AnsiToUtf8(tip);
  XChangeProperty(dpy_, slot.window, netWmName_, utf8_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

void X11Tray::place(Slot& slot) {
  const ::Window tray = manager();
  XSetWindowAttributes a{};
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
  unsigned long mask = CWEventMask;
  bool parentRelative = false;
  if (tray && tray != watchedManager_) {
    watchedManager_ = tray;
    XSelectInput(dpy_, tray, StructureNotifyMask);
  }
  if (tray) {
    // Our background shows the tray's own only when both have the same depth.
    XWindowAttributes ta{};
    if (XGetWindowAttributes(dpy_, tray, &ta) && ta.depth == canvas_.depth()) parentRelative = true;
  }
  if (parentRelative) {
    a.background_pixmap = ParentRelative;
    mask |= CWBackPixmap;
  } else {
    a.background_pixel = canvas_.pixelOf(kStandInBackground);
    mask |= CWBackPixel;
  }
  const int size = tray ? kDockSize : kStandInSize;
  const int index = static_cast<int>(&slot - slots_.data());
  const int x = tray ? 0 : screenWidth_ - (index + 1) * (kStandInSize + kStandInGap);
  const int y = tray ? 0 : screenHeight_ - kStandInSize - kStandInGap;
  slot.window = XCreateWindow(dpy_, root_, x, y, size, size, 0, canvas_.depth(), InputOutput, canvas_.visual(), mask, &a);
  slot.width = slot.height = size;
  slot.docked = tray != 0;
  setNames(slot);
  XClassHint cls{const_cast<char*>("skylet-tray"), const_cast<char*>("Skylet")};
  XSetClassHint(dpy_, slot.window, &cls);
  if (tray) {
    const long info[2] = {0, kXembedMapped};
    XChangeProperty(dpy_, slot.window, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = tray;
    ev.xclient.message_type = opcode_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = kRequestDock;
    ev.xclient.data.l[2] = static_cast<long>(slot.window);
    XSendEvent(dpy_, tray, False, NoEventMask, &ev);
  } else {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = size;
    hints.min_height = hints.max_height = size;
    XSetWMNormalHints(dpy_, slot.window, &hints);
    XMapRaised(dpy_, slot.window);
  }
}

void X11Tray::unplace(Slot& slot) {
  if (slot.window) XDestroyWindow(dpy_, slot.window);
  slot.window = 0;
}

void X11Tray::show(const TrayIconInfo& info, const RgbaImage& icon) {
  Slot* slot = find(info.hwnd, info.id);
  if (!slot) {
    slots_.push_back(Slot{});
    slot = &slots_.back();
    slot->hwnd = info.hwnd;
    slot->id = info.id;
    slot->icon = icon;
    slot->tip = info.tip;
    place(*slot);
  } else {
    slot->icon = icon;
    slot->tip = info.tip;
    setNames(*slot);
  }
  draw(*slot);
}

void X11Tray::remove(HWND hwnd, UINT id) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.hwnd == hwnd && s.id == id; });
  if (it == slots_.end()) return;
  unplace(*it);
  slots_.erase(it);
}

void X11Tray::removeAll() {
  for (Slot& s : slots_) unplace(s);
  slots_.clear();
}

// The tray came or went: every icon moves between the tray and its own window.
void X11Tray::replaceAll() {
  watchManager();
  for (Slot& s : slots_) {
    unplace(s);
    place(s);
    draw(s);
  }
}

void X11Tray::draw(const Slot& slot) {
  if (!slot.window) return;
  XClearWindow(dpy_, slot.window);
  const int side = std::min(slot.width, slot.height);
  if (side <= 0 || slot.icon.empty()) return;
  // Icons are drawn at the slot's size, as large as fits, centred.
  const RgbaImage scaled = ScaleImage(slot.icon, side, side);
  canvas_.putMasked(slot.window, scaled, (slot.width - side) / 2, (slot.height - side) / 2);
}

void X11Tray::click(Slot& slot, const XButtonEvent& button) {
  struct Messages {
    unsigned button;
    UINT down, up, dbl;
  };
  static constexpr Messages kMessages[] = {
      {Button1, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
      {Button2, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
      {Button3, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
  };
  const Messages* m = nullptr;
  for (const Messages& k : kMessages) {
    if (k.button == button.button) m = &k;
  }
  if (!m) return;
  if (button.type == ButtonPress) {
    const bool dbl = slot.lastButton == button.button && button.time - slot.lastPress <= kDoubleClickMs;
    ClickTrayIcon(slot.hwnd, slot.id, dbl ? m->dbl : m->down);
    // A third press starts a new pair.
    slot.lastButton = dbl ? 0 : button.button;
    slot.lastPress = button.time;
    return;
  }
  ClickTrayIcon(slot.hwnd, slot.id, m->up);
  if (button.button == Button3) {
    // Icons of the newer version also hear the context menu request after the right button.
    for (const TrayIconInfo& i : TrayIcons()) {
      if (i.hwnd == slot.hwnd && i.id == slot.id && i.version == NOTIFYICON_VERSION_4) {
        ClickTrayIcon(slot.hwnd, slot.id, WM_CONTEXTMENU);
      }
    }
  }
}

void X11Tray::handle(const XEvent& event) {
  if (event.type == ClientMessage && event.xclient.window == root_ && event.xclient.message_type == manager_ &&
      static_cast<Atom>(event.xclient.data.l[1]) == selection_) {
    replaceAll();
    return;
  }
  if (event.type == DestroyNotify && watchedManager_ && event.xdestroywindow.window == watchedManager_ &&
      event.xdestroywindow.event == watchedManager_) {
    watchedManager_ = 0;
    for (Slot& s : slots_) {
      if (s.docked) {
        unplace(s);
        place(s);
        draw(s);
      }
    }
    return;
  }
  Slot* slot = findWindow(event.xany.window);
  if (!slot) return;
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0) draw(*slot);
      break;
    case ConfigureNotify:
      if (event.xconfigure.width != slot->width || event.xconfigure.height != slot->height) {
        slot->width = event.xconfigure.width;
        slot->height = event.xconfigure.height;
        draw(*slot);
      }
      break;
    case ButtonPress:
    case ButtonRelease:
      click(*slot, event.xbutton);
      break;
    default:
      break;
  }
}

}  // namespace plat::display
