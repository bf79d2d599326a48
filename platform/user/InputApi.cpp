// Injected input (what a display backend feeds in) routed into the model, the test helpers
// built on it, and the keyboard, cursor and mouse-tracking state.
#include <cstdlib>

#include "platform/kernel/KernelObject.h"
#include "platform/res/ResourceModel.h"
#include "platform/user/InputState.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"
#include "sim/core/Clock.h"

using namespace plat::wm;

namespace plat::wm {
HWND GlobalCapture();
}

namespace {

struct ButtonMessages {
  UINT vk;
  UINT down;
  UINT up;
  UINT dbl;
  UINT ncDown;
  UINT ncUp;
  UINT ncDbl;
};

constexpr ButtonMessages kButtons[] = {
    {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK},
    {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK},
    {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK},
};

LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// The window mouse input at pt goes to: the capture window, else the window under the point
// unless its top-level window is disabled (a modal dialog owns the input then).
std::shared_ptr<Window> MouseTarget(POINT pt, POINT* clientPt, bool* inClient) {
  HWND h = GlobalCapture();
  std::shared_ptr<Window> w = LookupQuiet(h);
  bool captured = w != nullptr;
  if (!w) w = LookupQuiet(WindowFromPoint(pt));
  if (!w) return nullptr;
  auto lock = LockTable();
  if (!captured && (w->topLevel()->style & WS_DISABLED)) return nullptr;
  POINT o = w->clientOriginOnScreen();
  *clientPt = POINT{pt.x - o.x, pt.y - o.y};
  RECT client = w->clientRect();
  *inClient = captured || PtInRect(&client, *clientPt);
  return w;
}

void PostInput(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam, POINT screen) {
  if (!w->queue) return;
  w->queue->postInput(MSG{w->hwnd, msg, wParam, lParam, TickNow(), screen});
}

// ---- Hover tracking ----
// The platform's default hover time (the menu show delay); the hover rectangle is the
// double-click rectangle around where the pointer came to rest.
constexpr DWORD kDefaultHoverMs = 400;

bool InHoverRect(POINT anchor, POINT pt) {
  const LONG halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  const LONG halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  return std::labs(pt.x - anchor.x) <= halfX && std::labs(pt.y - anchor.y) <= halfY;
}

void CancelHover() {
  if (std::uint64_t event = InputState::get().clearHover()) sim::Clock::get().cancel(event);
}

// The pointer rested long enough: one WM_MOUSEHOVER, and hover tracking ends.
void HoverDue(HWND hwnd, std::uint64_t serial) {
  InputState& in = InputState::get();
  InputState::Hover h = in.hover();
  if (h.serial != serial || h.hwnd != hwnd) return;
  in.clearHover(serial);
  POINT pt = in.cursor();
  POINT local;
  bool client = false;
  auto w = MouseTarget(pt, &local, &client);
  if (!w || w->hwnd != hwnd || !client) return;
  PostInput(w, WM_MOUSEHOVER, in.mouseKeyFlags(), MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), pt);
}

void ArmHover(HWND hwnd, DWORD timeMs, POINT anchor) {
  CancelHover();
  InputState& in = InputState::get();
  std::uint64_t serial = in.setHover(hwnd, timeMs, anchor, 0);
  std::uint64_t event = sim::Clock::get().scheduleAfter(static_cast<sim::Millis>(timeMs), [hwnd, serial] { HoverDue(hwnd, serial); });
  in.setHoverEvent(serial, event);
}

// Outside the client area (and without capture) the window's answer to WM_NCHITTEST decides,
// so it is asked on its own thread, in input order: HTCLIENT takes the client message,
// HTNOWHERE / HTTRANSPARENT / HTERROR nothing, any other code the non-client message with
// the code and the screen point. clientMsg is what HTCLIENT turns the input into.
void PostNonClient(const std::shared_ptr<Window>& w, UINT ncMsg, UINT clientMsg, POINT pt) {
  if (!w->queue) return;
  auto task = std::make_shared<SentMessage>();
  task->wantsReply = false;
  HWND hwnd = w->hwnd;
  const WPARAM keys = InputState::get().mouseKeyFlags();  // as they were at the event
  task->task = [hwnd, ncMsg, clientMsg, pt, keys] {
    auto t = LookupQuiet(hwnd);
    if (!t) return;
    const LRESULT hit = SendMessageA(hwnd, WM_NCHITTEST, 0, PointParam(pt));
    if (hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR) return;
    if (hit == HTCLIENT) {
      POINT local = pt;
      ScreenToClient(hwnd, &local);
      PostInput(t, clientMsg, keys, PointParam(local), pt);
      return;
    }
    PostInput(t, ncMsg, static_cast<WPARAM>(hit), PointParam(pt), pt);
  };
  w->queue->postSent(task);
}

void ActivateOnItsThread(const std::shared_ptr<Window>& w) {
  HWND top;
  {
    auto lock = LockTable();
    top = w->topLevel()->hwnd;
  }
  if (w->queue && w->queue->active() == top) return;
  auto task = std::make_shared<SentMessage>();
  task->wantsReply = false;
  task->task = [top] {
    if (IsWindow(top) && IsWindowEnabled(top)) SetActiveWindow(top);
  };
  w->queue->postSent(task);
}

// Where keyboard input goes: the focus window of the foreground window's thread, else its
// active window, else the foreground window.
std::shared_ptr<Window> KeyTarget() {
  auto fg = LookupQuiet(GetForegroundWindow());
  if (!fg || !fg->queue) return nullptr;
  if (auto f = LookupQuiet(fg->queue->focus())) return f;
  if (auto a = LookupQuiet(fg->queue->active())) return a;
  return fg;
}

LPARAM KeyLParam(UINT vk, bool down, bool alt) {
  DWORD lp = 1;  // repeat count
  lp |= (vk & 0xFF) << 16;
  if (alt) lp |= 1u << 29;
  if (!down) lp |= (1u << 30) | (1u << 31);
  return static_cast<LPARAM>(static_cast<LONG>(lp));
}

// The wheel goes where the keyboard goes: the focus window of the foreground thread.
void PostWheel(UINT msg, int delta, int x, int y) {
  POINT pt{x, y};
  InputState& in = InputState::get();
  in.setCursor(pt);
  auto w = KeyTarget();
  if (!w) return;
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(in.mouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta)));
  PostInput(w, msg, wParam, PointParam(pt), pt);
}

void PumpIfOwn(const std::shared_ptr<Window>& w) {
  if (w && OnOwnThread(*w)) plat::PumpPending();
}

}  // namespace

namespace plat {

void InjectMouseMove(int x, int y) {
  POINT pt{x, y};
  InputState& in = InputState::get();
  in.setCursor(pt);
  POINT local;
  bool client = false;
  auto w = MouseTarget(pt, &local, &client);
  HWND tracked = in.tracked();
  if (tracked && (!w || w->hwnd != tracked || !client)) {
    in.setTracked(nullptr);
    if (auto t = LookupQuiet(tracked)) PostInput(t, WM_MOUSELEAVE, 0, 0, pt);
  }
  InputState::Hover hover = in.hover();
  if (hover.hwnd) {
    if (!w || w->hwnd != hover.hwnd || !client) {
      CancelHover();
    } else if (!InHoverRect(hover.anchor, pt)) {
      // Moving out of the hover rectangle starts the wait again from the new place.
      ArmHover(hover.hwnd, hover.timeMs, pt);
    }
  }
  if (!w) return;
  if (!client) {
    PostNonClient(w, WM_NCMOUSEMOVE, WM_MOUSEMOVE, pt);
    return;
  }
  PostInput(w, WM_MOUSEMOVE, in.mouseKeyFlags(),
            MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), pt);
}

void InjectPointerOutside(int x, int y) {
  const POINT pt{x, y};
  InputState& in = InputState::get();
  in.setCursor(pt);
  if (HWND tracked = in.tracked()) {
    in.setTracked(nullptr);
    if (auto t = LookupQuiet(tracked)) PostInput(t, WM_MOUSELEAVE, 0, 0, pt);
  }
  if (in.hover().hwnd) CancelHover();
}

void InjectMouseButton(UINT vkButton, bool down, int x, int y) {
  const ButtonMessages* b = nullptr;
  for (const ButtonMessages& m : kButtons) {
    if (m.vk == vkButton) b = &m;
  }
  if (!b) return;
  POINT pt{x, y};
  InputState& in = InputState::get();
  in.setCursor(pt);
  in.setKey(static_cast<int>(vkButton), down);
  POINT local;
  bool client = false;
  auto w = MouseTarget(pt, &local, &client);
  if (!w) return;
  UINT msg = down ? b->down : b->up;
  UINT ncMsg = down ? b->ncDown : b->ncUp;
  if (down) {
    ActivateOnItsThread(w);
    bool dblClass;
    {
      auto lock = LockTable();
      dblClass = (w->cls->style & CS_DBLCLKS) != 0;
    }
    if (in.registerClick(w->hwnd, vkButton, pt, TickNow())) {
      if (dblClass) msg = b->dbl;
      // The frame's double clicks come whatever the class style.
      ncMsg = b->ncDbl;
    }
  }
  if (!client) {
    PostNonClient(w, ncMsg, msg, pt);
    return;
  }
  PostInput(w, msg, in.mouseKeyFlags(), MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), pt);
}

void InjectMouseWheel(int delta, int x, int y) { PostWheel(WM_MOUSEWHEEL, delta, x, y); }

void InjectMouseHWheel(int delta, int x, int y) { PostWheel(WM_MOUSEHWHEEL, delta, x, y); }

void InjectKey(UINT vk, bool down) {
  InputState& in = InputState::get();
  in.setKey(static_cast<int>(vk), down);
  auto w = KeyTarget();
  if (!w) return;
  bool alt = in.keyDown(VK_MENU);
  bool sys = alt || vk == VK_F10 || vk == VK_MENU;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  PostInput(w, msg, vk, KeyLParam(vk, down, alt), in.cursor());
}

void InjectChar(char ch) {
  auto w = KeyTarget();
  if (!w) return;
  PostInput(w, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 1, InputState::get().cursor());
}

void ClickAt(HWND hwnd, int x, int y) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  POINT pt{x, y};
  ClientToScreen(hwnd, &pt);
  InjectMouseMove(pt.x, pt.y);
  InjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
  InjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
  PumpIfOwn(w);
}

void TypeText(HWND hwnd, std::string_view text) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  if (OnOwnThread(*w)) {
    SetFocus(hwnd);
  } else if (w->queue) {
    auto task = std::make_shared<SentMessage>();
    task->wantsReply = false;
    task->task = [hwnd] { SetFocus(hwnd); };
    w->queue->postSent(task);
  }
  POINT pt = InputState::get().cursor();
  for (char ch : text) {
    PostInput(w, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 1, pt);
  }
  PumpIfOwn(w);
}

void PressKey(UINT vk) {
  auto w = KeyTarget();
  InjectKey(vk, true);
  InjectKey(vk, false);
  PumpIfOwn(w);
}

int PumpPending() {
  int count = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    if (m.message == WM_PAINT || m.message == WM_TIMER || m.message == WM_QUIT) break;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) break;
    ++count;
    HWND root = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
    auto r = LookupQuiet(root);
    bool dialog = false;
    if (r) {
      auto lock = LockTable();
      dialog = r->dialog != nullptr;
    }
    if (!(dialog && IsDialogMessageA(root, &m))) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  return count;
}

}  // namespace plat

SHORT GetKeyState(int vk) {
  InputState& in = InputState::get();
  int v = (in.syncKeyDown(vk) ? 0x8000 : 0) | (in.syncKeyToggled(vk) ? 1 : 0);
  return static_cast<SHORT>(v);
}

SHORT GetAsyncKeyState(int vk) {
  return static_cast<SHORT>(InputState::get().keyDown(vk) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pt = InputState::get().cursor();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  plat::InjectMouseMove(x, y);
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (!name || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  auto id = static_cast<ULONG_PTR>(reinterpret_cast<ULONG_PTR>(name));
  // Cursors are values of ours: the shape is recorded, not drawn.
  if (!instance) {
    if (id < 32512 || id > 32651) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    return reinterpret_cast<HCURSOR>(0x10000 | id);
  }
  if (!res::ResourceTable::get().findImage(res::ImageKind::Cursor, static_cast<int>(id))) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(0x20000 | id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = InputState::get().setCursorShape(cursor);
  if (old != cursor) {
    if (plat::Display* d = CurrentDisplay()) d->cursorChanged(cursor);
  }
  return old;
}

HCURSOR GetCursor() { return InputState::get().cursorShape(); }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  InputState& in = InputState::get();
  if (tme->dwFlags & TME_QUERY) {
    // What would reproduce the tracking now in force (the hover time as a real value).
    HWND t = in.tracked();
    InputState::Hover h = in.hover();
    tme->dwFlags = (t ? TME_LEAVE : 0) | (h.hwnd ? TME_HOVER : 0);
    tme->hwndTrack = t ? t : h.hwnd;
    tme->dwHoverTime = h.hwnd ? h.timeMs : 0;
    return TRUE;
  }
  auto w = Lookup(tme->hwndTrack);
  if (!w) return FALSE;
  if (tme->dwFlags & TME_CANCEL) {
    if ((tme->dwFlags & TME_LEAVE) && in.tracked() == tme->hwndTrack) in.setTracked(nullptr);
    if ((tme->dwFlags & TME_HOVER) && in.hover().hwnd == tme->hwndTrack) CancelHover();
    return TRUE;
  }
  POINT pt = in.cursor();
  POINT local;
  bool client = false;
  auto under = MouseTarget(pt, &local, &client);
  const bool over = under && under->hwnd == tme->hwndTrack && client;
  if (tme->dwFlags & TME_LEAVE) {
    if (over) {
      in.setTracked(tme->hwndTrack);
    } else {
      // Not over the window now: the leave is due at once.
      PostInput(w, WM_MOUSELEAVE, 0, 0, pt);
    }
  }
  // Hover is ignored while the pointer is elsewhere; asked again, the wait starts over.
  if ((tme->dwFlags & TME_HOVER) && over) {
    ArmHover(tme->hwndTrack, tme->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : tme->dwHoverTime, pt);
  }
  return TRUE;
}
