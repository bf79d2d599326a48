/*
 * Keeps one X window per notification icon, docked into the desktop's tray while a manager owns
 * the tray selection and a small window of its own otherwise. Icons come in through show, which
 * creates, names and draws their windows; X events come in through handle, which moves icons when
 * the manager changes, repaints them, turns button events into shell messages and tracks the
 * resting pointer. That hover state is shared with msUntilTip and showDueTip, which the caller has
 * to use for a tip to appear. After forget nothing here touches the connection again on
 * destruction, since no window is left to destroy.
 */
#include "platform/display/X11Tray.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/display/TextCodec.h"
#include "platform/shell/Shell.h"
#include "platform/user/UserSeams.h"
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
constexpr int kTipDelayMs = 400;       // the platform's default hover time
constexpr int kTipOffset = 20;         // below the pointer, clear of the cursor's shape

// The sizes are compared as well as the bytes, because a 2x8 and a 4x4 image can hold the same
// bytes.
bool SameImage(const RgbaImage& a, const RgbaImage& b) {
  return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// A window title is one line: the tip's lines run on, parted by a dash.
std::string OneLine(const std::string& text) {
  // A break is only noted here and written before the next ordinary character, so runs collapse
  // and breaks at either end vanish: "\nA\r\n\nB\n" becomes "A - B".
  std::string out;
  bool pendingBreak = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      pendingBreak = !out.empty();
      continue;
    }
    if (pendingBreak) out += " - ";
    pendingBreak = false;
    out += c;
  }
  return out;
}

}  // namespace

X11Tray::X11Tray(const X11Canvas& canvas, int screen, int screenWidth, int screenHeight)
    : canvas_(canvas),
      dpy_(canvas.dpy()),
      screen_(screen),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      root_(RootWindow(dpy_, screen)) {
  // The selection name ends in the screen number, so each X screen can have its own tray manager.
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  // One round trip to the server for all of them.
  char* names[] = {selection.data(), const_cast<char*>("_NET_SYSTEM_TRAY_OPCODE"),
                   const_cast<char*>("_XEMBED_INFO"), const_cast<char*>("MANAGER"),
                   const_cast<char*>("_NET_WM_NAME"), const_cast<char*>("UTF8_STRING")};
  // The results come back in the order of names, so the indices below must change together with
  // that list.
  Atom atoms[std::size(names)] = {};
  XInternAtoms(dpy_, names, static_cast<int>(std::size(names)), False, atoms);
  selection_ = atoms[0];
  opcode_ = atoms[1];
  xembedInfo_ = atoms[2];
  manager_ = atoms[3];
  netWmName_ = atoms[4];
  utf8_ = atoms[5];
  watchManager();
}

// Unless forget was called first, this sends requests to the server, so the connection and the
// canvas must still be alive.
X11Tray::~X11Tray() {
  removeAll();
  if (tipWindow_) XDestroyWindow(dpy_, tipWindow_);
}

::Window X11Tray::manager() const { return XGetSelectionOwner(dpy_, selection_); }

void X11Tray::watchManager() {
  watchedManager_ = manager();
  // Its end is how we learn the tray went away.
  if (watchedManager_) XSelectInput(dpy_, watchedManager_, StructureNotifyMask);
}

// The pointer goes into slots_ and is good only until an icon is added or removed.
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

// The root window counts as ours because the announcement of a new tray manager arrives there.
bool X11Tray::owns(::Window window) const {
  if (window == root_ || (watchedManager_ && window == watchedManager_)) return true;
  if (tipWindow_ && window == tipWindow_) return true;
  return std::any_of(slots_.begin(), slots_.end(), [window](const Slot& s) { return s.window == window; });
}

// An unknown icon gives the default placement: window 0, not docked.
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

// Sets the title twice: the older property gets the text in its own code page, _NET_WM_NAME gets
// it as UTF-8. An empty tip gets a fixed title so that the window is never nameless.
void X11Tray::setNames(const Slot& slot) {
  const std::string tip = slot.tip.empty() ? std::string("Notification icon") : OneLine(slot.tip);
  XStoreName(dpy_, slot.window, tip.c_str());
  const std::string utf8 = AnsiToUtf8(tip);
  XChangeProperty(dpy_, slot.window, netWmName_, utf8_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

void X11Tray::place(Slot& slot) {
  // The owner is asked for afresh, as it may have changed since watchManager last ran.
  const ::Window tray = manager();
  XSetWindowAttributes a{};
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | PointerMotionMask |
                 EnterWindowMask | LeaveWindowMask;
  unsigned long mask = CWEventMask;
  bool parentRelative = false;
  // Without watching the new manager here, its DestroyNotify would never reach handle and the icon
  // would stay marked as docked after the tray's end.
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
  // The index comes from the slot's address, so slot must be an element of slots_ and not a copy.
  // On a 1920x1080 screen the windows of icons 0 and 1 start at x 1880 and 1840, both at y 1040.
  const int index = static_cast<int>(&slot - slots_.data());
  const int x = tray ? 0 : screenWidth_ - (index + 1) * (kStandInSize + kStandInGap);
  const int y = tray ? 0 : screenHeight_ - kStandInSize - kStandInGap;
  slot.window = XCreateWindow(dpy_, root_, x, y, size, size, 0, canvas_.depth(), InputOutput, canvas_.visual(), mask, &a);
  slot.width = slot.height = size;
  // The new window has no size hints yet; a side remembered from the previous window would make
  // askSize return without setting them.
  slot.askedSide = 0;
  slot.docked = tray != 0;
  setNames(slot);
  XClassHint cls{const_cast<char*>("skylet-tray"), const_cast<char*>("Skylet")};
  XSetClassHint(dpy_, slot.window, &cls);
  if (tray) {
    // The hints and the XEMBED property are set before the dock request is sent, so that the tray
    // finds them when it takes the window.
    askSize(slot, size);
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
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
    // With an empty event mask the message goes to the client that created the tray's window. The
    // icon is not mapped here: the XEMBED flag set above asks the tray to do that.
    XSendEvent(dpy_, tray, False, NoEventMask, &ev);
  } else {
    XSizeHints hints{};
    // The position flags ask the window manager to keep our corner, and equal minimum and maximum
    // sizes keep the window from being resized.
    hints.flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    hints.min_width = hints.max_width = size;
    hints.min_height = hints.max_height = size;
    XSetWMNormalHints(dpy_, slot.window, &hints);
    XMapRaised(dpy_, slot.window);
  }
}

// The tray sizes its slot from our size hints: without them it makes the icon one pixel
// wide. We ask for a square; the tray's answer comes as a configure and we draw to it.
void X11Tray::askSize(Slot& slot, int side) {
  // Asking once per side ends the loop in which our resize brings a configure event, which would
  // lead to the same request again.
  if (side <= 0 || side == slot.askedSide) return;
  slot.askedSide = side;
  XSizeHints hints{};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = hints.base_width = side;
  hints.min_height = hints.base_height = side;
  XSetWMNormalHints(dpy_, slot.window, &hints);
  if (slot.width != side || slot.height != side) XResizeWindow(dpy_, slot.window, side, side);
}

// Destroys the window but keeps the slot, so place can give it a new one. The hover state goes
// first, as it refers to the icon by this window.
void X11Tray::unplace(Slot& slot) {
  if (slot.window && slot.window == hoverWindow_) {
    hideTip();
    hoverWindow_ = 0;
  }
  if (slot.window) XDestroyWindow(dpy_, slot.window);
  slot.window = 0;
}

void X11Tray::show(const TrayIconInfo& info, const RgbaImage& icon, const std::optional<RgbaImage>& tipImage) {
  Slot* slot = find(info.hwnd, info.id);
  if (!slot) {
    // Adding may move the whole vector, so the pointer is taken afterwards. The fields are filled
    // before place, which reads the tip for the title, and draw needs the window that place
    // creates.
    slots_.push_back(Slot{});
    slot = &slots_.back();
    slot->hwnd = info.hwnd;
    slot->id = info.id;
    slot->icon = icon;
    slot->tip = info.tip;
    if (tipImage) slot->tipImage = *tipImage;
    place(*slot);
    draw(*slot);
    return;
  }
  // The program sets its icon again on every status tick; most of those change nothing.
  if (tipImage) slot->tipImage = *tipImage;
  if (slot->tip != info.tip) {
    slot->tip = info.tip;
    setNames(*slot);
    // tipImage already holds the new picture here, so a tip on the screen changes at once.
    if (tipShown_ && hoverWindow_ == slot->window) drawTip(*slot);
  }
  if (!SameImage(slot->icon, icon)) {
    slot->icon = icon;
    draw(*slot);
  }
}

void X11Tray::remove(HWND hwnd, UINT id) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.hwnd == hwnd && s.id == id; });
  if (it == slots_.end()) return;
  unplace(*it);
  slots_.erase(it);
}

// Makes no X call. Clearing the slots and the tip window leaves the destructor with nothing to
// destroy.
void X11Tray::forget() {
  slots_.clear();
  hoverWindow_ = 0;
  tipWindow_ = 0;
  tipShown_ = false;
}

void X11Tray::removeAll() {
  hideTip();
  hoverWindow_ = 0;
  for (Slot& s : slots_) unplace(s);
  slots_.clear();
}

// The tray came or went: every icon moves between the tray and its own window.
void X11Tray::replaceAll() {
  watchManager();
  for (Slot& s : slots_) {
    // The old window must go first, because place overwrites slot.window without looking at it.
    unplace(s);
    place(s);
    draw(s);
  }
}

void X11Tray::draw(const Slot& slot) {
  if (!slot.window) return;
  XClearWindow(dpy_, slot.window);
  // A 40x24 slot gives a side of 24, drawn at x 8, y 0. The clear above brings back the background
  // around the picture and under its transparent pixels.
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
  // Other buttons, such as 4 and 5 of the wheel, send nothing.
  if (!m) return;
  if (button.type == ButtonPress) {
    // Left presses at 1000, 1300 and 1500 ms give down, double click and down: the second sets
    // lastButton to 0, which matches no button.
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
      // The slot does not keep the version, so it is looked up in the shell's own list.
      if (i.hwnd == slot.hwnd && i.id == slot.id && i.version == NOTIFYICON_VERSION_4) {
        ClickTrayIcon(slot.hwnd, slot.id, WM_CONTEXTMENU);
      }
    }
  }
}

void X11Tray::handle(const XEvent& event) {
  // A manager announces itself with the selection it took in l[1]; announcements for other
  // selections or screens are passed over.
  if (event.type == ClientMessage && event.xclient.window == root_ && event.xclient.message_type == manager_ &&
      static_cast<Atom>(event.xclient.data.l[1]) == selection_) {
    replaceAll();
    return;
  }
  if (event.type == DestroyNotify && watchedManager_ && event.xdestroywindow.window == watchedManager_ &&
      event.xdestroywindow.event == watchedManager_) {
    // Cleared before the icons are placed again, so that place watches a successor if one already
    // owns the selection. Icons that were not docked keep their windows.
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
  if (tipWindow_ && event.xany.window == tipWindow_) {
    // A count of 0 marks the last of a run of expose events, so one redraw covers them all.
    if (event.type == Expose && event.xexpose.count == 0 && tipShown_) {
      if (Slot* shown = findWindow(hoverWindow_)) drawTip(*shown);
    }
    return;
  }
  Slot* slot = findWindow(event.xany.window);
  if (!slot) return;
  switch (event.type) {
    case EnterNotify:
      pointerAt(event.xcrossing.x_root, event.xcrossing.y_root);
      restAt(*slot, event.xcrossing.x_root, event.xcrossing.y_root);
      break;
    case MotionNotify:
      pointerAt(event.xmotion.x_root, event.xmotion.y_root);
      // A shown tip stays while the pointer stays on the icon; until then each move starts
      // the wait again.
      if (!tipShown_) restAt(*slot, event.xmotion.x_root, event.xmotion.y_root);
      break;
    case LeaveNotify:
      hideTip();
      hoverWindow_ = 0;
      break;
    case Expose:
      if (event.xexpose.count == 0) draw(*slot);
      break;
    case ConfigureNotify:
      // The tray gives its icons its own height (or width, standing upright): we ask for the
      // square of that, so the icon is as large as the tray's others.
      if (slot->docked && event.xconfigure.width != event.xconfigure.height) {
        // A tray that answers with 22x30 is asked for 30x30. The size it really gives comes in a
        // later configure event.
        askSize(*slot, std::max(event.xconfigure.width, event.xconfigure.height));
      }
      if (event.xconfigure.width != slot->width || event.xconfigure.height != slot->height) {
        slot->width = event.xconfigure.width;
        slot->height = event.xconfigure.height;
        draw(*slot);
      }
      break;
    case ButtonPress:
    case ButtonRelease:
      // The program asks where the pointer is when it opens its menu.
      pointerAt(event.xbutton.x_root, event.xbutton.y_root);
      hideTip();
      hoverWindow_ = 0;
      click(*slot, event.xbutton);
      break;
    default:
      break;
  }
}

void X11Tray::pointerAt(int rootX, int rootY) { InjectPointerOutside(rootX, rootY); }

// Starts the wait for the tip again and keeps the pointer's position, from which drawTip places
// the tip.
void X11Tray::restAt(const Slot& slot, int rootX, int rootY) {
  hoverWindow_ = slot.window;
  hoverSince_ = std::chrono::steady_clock::now();
  hoverX_ = rootX;
  hoverY_ = rootY;
}

// After 150 ms of rest this gives 250, after 900 ms it gives 0; -1 means that no icon is hovered
// or the tip already shows.
int X11Tray::msUntilTip() const {
  if (!hoverWindow_ || tipShown_) return -1;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hoverSince_);
  return std::max<int>(0, kTipDelayMs - static_cast<int>(waited.count()));
}

void X11Tray::showDueTip() {
  // Returns both for a tip that is not due yet and for -1, so calling this too early does no harm.
  if (msUntilTip() != 0) return;
  const Slot* slot = findWindow(hoverWindow_);
  if (!slot || slot->tipImage.empty()) return;
  // Made on first use and kept for later tips; drawTip gives it its real size.
  if (!tipWindow_) {
    XSetWindowAttributes a{};
    // Keeps the window manager from framing, placing or focusing the tip.
    a.override_redirect = True;
    a.event_mask = ExposureMask;
    a.background_pixel = canvas_.pixelOf(GetSysColor(COLOR_INFOBK));
    tipWindow_ = XCreateWindow(dpy_, root_, 0, 0, 1, 1, 0, canvas_.depth(), InputOutput, canvas_.visual(),
                               CWOverrideRedirect | CWEventMask | CWBackPixel, &a);
    XClassHint cls{const_cast<char*>("skylet-tip"), const_cast<char*>("Skylet")};
    XSetClassHint(dpy_, tipWindow_, &cls);
  }
  // Set before mapping, because handle answers the Expose that follows only while this is true,
  // and drawing into an unmapped window may be lost.
  tipShown_ = true;
  drawTip(*slot);
  XMapRaised(dpy_, tipWindow_);
}

void X11Tray::drawTip(const Slot& slot) {
  if (!tipWindow_ || slot.tipImage.empty()) return;
  const int w = slot.tipImage.width;
  const int h = slot.tipImage.height;
  // Below the pointer, or above it when the tray sits at the bottom of the screen; always
  // wholly on the screen.
  int x = std::clamp(hoverX_, 0, std::max(0, screenWidth_ - w));
  // On a screen 1080 high, a tip of height 20 for a pointer at 1060 would end at 1100, so it goes
  // to 1060 - 20 - 4 = 1036. For x, the inner max keeps the upper bound of the clamp from falling
  // below 0 when the tip is wider than the screen.
  int y = hoverY_ + kTipOffset;
  if (y + h > screenHeight_) y = std::max(0, hoverY_ - h - 4);
  XMoveResizeWindow(dpy_, tipWindow_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  canvas_.put(tipWindow_, slot.tipImage, 0, 0, GetSysColor(COLOR_INFOBK));
}

void X11Tray::hideTip() {
  // Only unmapped, so the next tip reuses the window.
  if (tipShown_ && tipWindow_) XUnmapWindow(dpy_, tipWindow_);
  tipShown_ = false;
}

}  // namespace plat::display
