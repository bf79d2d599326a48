// tooltips_class32: a list of tools (a window, or a rectangle of a window's client area) with
// their texts. The owner relays its mouse messages (TTM_RELAYEVENT); a pointer that rests on
// a tool for the initial delay shows the tip below the pointer, until the automatic pop time,
// a button press, TTM_POP / TTM_ACTIVATE(FALSE), or the pointer leaving the tool (watched on a
// short timer, since the owner stops relaying once the pointer is gone). Moving from one
// shown tip straight onto another tool takes only the reshow delay. Without TTS_ALWAYSTIP a
// tip shows only while a window of its thread is active. With TTS_BALLOON the tip is a rounded
// balloon (its window shaped by a region) whose stem points up at the pointer, or down at it
// when the balloon has to go above. Not done yet: TTF_SUBCLASS (tools must be relayed),
// LPSTR_TEXTCALLBACK texts and tracking tips.
#include <algorithm>
#include <cstring>

#include "platform/user/CommonControls.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeavePollMs = 100;
constexpr int kMargin = 3;
// The tip sits this far below the pointer's hot spot, clear of the arrow it covers.
constexpr int kBelowPointer = 20;
// Balloon geometry: the text's inset, the rounding of the corners, and the stem, whose tip is
// this far from the body and whose base is this wide.
constexpr int kBalloonMargin = 8;
constexpr int kBalloonCorner = 12;
constexpr int kStemHeight = 12;
constexpr int kStemBase = 12;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  std::string text;
  LPARAM param = 0;
};

struct TipState : ControlState {
  std::vector<Tool> tools;
  bool active = true;
  int hot = -1;            // the tool under the pointer, as last relayed
  bool shown = false;
  bool suppressed = false;  // a click on the hot tool: no tip until the pointer leaves it
  POINT last{-1, -1};       // last relayed pointer position (screen)
  int initial = 500;
  int autopop = 5000;
  int reshow = 100;
  int maxWidth = -1;
  // Where a balloon's stem points from, in window coordinates: its tip's x, and whether the
  // stem leaves the top edge (the balloon below the pointer) or the bottom one.
  int stemX = 0;
  bool stemUp = true;
};

bool IsBalloon(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & TTS_BALLOON) != 0; }

// The balloon's body (without the stem) in a window of the given size.
RECT BalloonBody(const TipState& s, SIZE size) {
  return RECT{0, s.stemUp ? kStemHeight : 0, size.cx, size.cy - (s.stemUp ? 0 : kStemHeight)};
}

// The stem as a triangle: its two base corners on the body's edge and its tip.
void StemPoints(const TipState& s, SIZE size, POINT out[3]) {
  const RECT body = BalloonBody(s, size);
  const int baseY = s.stemUp ? static_cast<int>(body.top) : static_cast<int>(body.bottom) - 1;
  const int tipY = s.stemUp ? 0 : static_cast<int>(size.cy) - 1;
  // The base leans toward the body's middle so the stem never leaves a rounded corner.
  const int baseLeft = std::clamp(s.stemX, kBalloonCorner / 2, std::max<int>(kBalloonCorner / 2, size.cx - kBalloonCorner / 2 - kStemBase));
  out[0] = POINT{baseLeft, baseY};
  out[1] = POINT{baseLeft + kStemBase, baseY};
  out[2] = POINT{s.stemX, tipY};
}

// The window's shape: the rounded body and the stem, one row of the triangle at a time.
HRGN BalloonRegion(const TipState& s, SIZE size) {
  const RECT body = BalloonBody(s, size);
  HRGN shape = CreateRoundRectRgn(body.left, body.top, body.right, body.bottom, kBalloonCorner, kBalloonCorner);
  POINT stem[3];
  StemPoints(s, size, stem);
  for (int row = 0; row <= kStemHeight; ++row) {
    // At row 0 the stem is its tip; at kStemHeight it is the whole base.
    const int y = s.stemUp ? row : static_cast<int>(size.cy) - 1 - row;
    const int left = stem[2].x + (stem[0].x - stem[2].x) * row / kStemHeight;
    const int right = stem[2].x + (stem[1].x - stem[2].x) * row / kStemHeight;
    HRGN line = CreateRectRgn(std::min(left, right), y, std::max(left, right) + 1, y + 1);
    CombineRgn(shape, shape, line, RGN_OR);
    DeleteObject(line);
  }
  return shape;
}

std::string TextOf(const TOOLINFOA& ti) {
  if (!ti.lpszText || ti.lpszText == LPSTR_TEXTCALLBACKA) return {};
  if (IS_INTRESOURCE(ti.lpszText)) {
    char buffer[1024] = "";
    LoadStringA(ti.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti.lpszText)), buffer, sizeof buffer);
    return buffer;
  }
  return ti.lpszText;
}

int FindTool(const TipState& s, const TOOLINFOA* ti) {
  if (!ti) return -1;
  for (size_t i = 0; i < s.tools.size(); ++i) {
    if (s.tools[i].hwnd == ti->hwnd && s.tools[i].id == ti->uId) return static_cast<int>(i);
  }
  return -1;
}

// The tool's area on the screen.
RECT ToolScreenRect(const Tool& t) {
  RECT r = t.rect;
  HWND on = t.hwnd;
  if (t.flags & TTF_IDISHWND) {
    on = reinterpret_cast<HWND>(t.id);
    GetClientRect(on, &r);
  }
  MapWindowPoints(on, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int ToolAt(const TipState& s, POINT screen) {
  for (size_t i = 0; i < s.tools.size(); ++i) {
    const Tool& t = s.tools[i];
    HWND window = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
    if (!IsWindow(window) || !IsWindowVisible(window)) continue;
    RECT r = ToolScreenRect(t);
    if (PtInRect(&r, screen)) return static_cast<int>(i);
  }
  return -1;
}

void NotifyTool(HWND hwnd, const Tool& t, UINT code) {
  NMHDR hdr{hwnd, t.id, code};
  if (IsWindow(t.hwnd)) SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
}

void Hide(HWND hwnd, TipState& s) {
  KillTimer(hwnd, kShowTimer);
  KillTimer(hwnd, kPopTimer);
  if (!s.shown) return;
  s.shown = false;
  ShowWindow(hwnd, SW_HIDE);
  if (s.hot >= 0 && static_cast<size_t>(s.hot) < s.tools.size()) NotifyTool(hwnd, s.tools[static_cast<size_t>(s.hot)], TTN_POP);
}

void Forget(HWND hwnd, TipState& s) {
  Hide(hwnd, s);
  s.hot = -1;
  s.suppressed = false;
  KillTimer(hwnd, kLeaveTimer);
}

SIZE TipSize(HWND hwnd, const TipState& s, const std::string& text) {
  SIZE size{0, 0};
  HDC dc = GetDC(hwnd);
  if (!dc) return size;
  HGDIOBJ old = SelectControlFont(hwnd, dc);
  RECT r{0, 0, s.maxWidth > 0 ? s.maxWidth : 0x7FFF, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  const int margin = IsBalloon(hwnd) ? kBalloonMargin : kMargin + 1;
  size.cx = r.right - r.left + 2 * margin;
  size.cy = r.bottom - r.top + 2 * margin + (IsBalloon(hwnd) ? kStemHeight : 0);
  return size;
}

bool MayShow(HWND hwnd, const TipState& s) {
  if (!s.active || s.suppressed || s.hot < 0) return false;
  if (s.tools[static_cast<size_t>(s.hot)].text.empty()) return false;
  return (GetWindowLongA(hwnd, GWL_STYLE) & TTS_ALWAYSTIP) || GetActiveWindow() != nullptr;
}

// Sizes (and, unless keepPlace, moves) the shown tip; a balloon takes its shape again.
void Place(HWND hwnd, const TipState& s, int x, int y, SIZE size, bool keepPlace) {
  const UINT flags = SWP_NOACTIVATE | (keepPlace ? SWP_NOMOVE | SWP_NOZORDER : SWP_SHOWWINDOW);
  SetWindowPos(hwnd, keepPlace ? nullptr : HWND_TOPMOST, x, y, size.cx, size.cy, flags);
  if (IsBalloon(hwnd)) SetWindowRgn(hwnd, BalloonRegion(s, size), TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Show(HWND hwnd, TipState& s) {
  if (!MayShow(hwnd, s)) return;
  POINT pt;
  GetCursorPos(&pt);
  if (ToolAt(s, pt) != s.hot) return;
  const Tool& t = s.tools[static_cast<size_t>(s.hot)];
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.text.c_str()));
  SIZE size = TipSize(hwnd, s, t.text);
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  const bool balloon = IsBalloon(hwnd);
  // A balloon's body starts where a plain tip would and its stem reaches up toward the pointer;
  // its left edge stands back so the stem leaves the body away from the corner.
  const int left = balloon ? static_cast<int>(pt.x) - kBalloonCorner : static_cast<int>(pt.x);
  int x = std::clamp(left, 0, std::max(0, screenW - static_cast<int>(size.cx)));
  int y = pt.y + kBelowPointer - (balloon ? kStemHeight : 0);
  s.stemUp = true;
  // Near the bottom of the screen the tip goes above the pointer instead.
  if (y + size.cy > screenH) {
    y = std::max(0, static_cast<int>(pt.y) - static_cast<int>(size.cy));
    s.stemUp = false;
  }
  s.stemX = std::clamp(static_cast<int>(pt.x) - x, 1, std::max(1, static_cast<int>(size.cx) - 2));
  s.shown = true;
  NotifyTool(hwnd, t, TTN_SHOW);
  if (!IsWindow(hwnd)) return;
  Place(hwnd, s, x, y, size, false);
  SetTimer(hwnd, kPopTimer, static_cast<UINT>(s.autopop), nullptr);
}

// The pointer is at screen point pt (relayed or polled).
void PointerAt(HWND hwnd, TipState& s, POINT pt) {
  const int hit = ToolAt(s, pt);
  const bool moved = pt.x != s.last.x || pt.y != s.last.y;
  s.last = pt;
  if (hit != s.hot) {
    const bool wasShown = s.shown;
    Hide(hwnd, s);
    s.hot = hit;
    s.suppressed = false;
    if (hit < 0) {
      KillTimer(hwnd, kLeaveTimer);
      return;
    }
    SetTimer(hwnd, kLeaveTimer, kLeavePollMs, nullptr);
    if (MayShow(hwnd, s)) SetTimer(hwnd, kShowTimer, static_cast<UINT>(wasShown ? s.reshow : s.initial), nullptr);
    return;
  }
  // Still on the same tool: the pointer must rest for the whole initial delay.
  if (hit >= 0 && !s.shown && moved && MayShow(hwnd, s)) SetTimer(hwnd, kShowTimer, static_cast<UINT>(s.initial), nullptr);
}

void Relay(HWND hwnd, TipState& s, const MSG* m) {
  if (!m) return;
  switch (m->message) {
    case WM_MOUSEMOVE: {
      POINT pt{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
      ClientToScreen(m->hwnd, &pt);
      PointerAt(hwnd, s, pt);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      Hide(hwnd, s);
      if (s.hot >= 0) s.suppressed = true;
      return;
    default: return;
  }
}

void SetDelay(TipState& s, WPARAM which, LPARAM value) {
  const int v = static_cast<int>(static_cast<short>(LOWORD(value)));
  switch (which) {
    case TTDT_AUTOMATIC:
      // The platform's proportions: pop after ten times the initial delay, reshow after a fifth.
      s.initial = v < 0 ? 500 : v;
      s.autopop = s.initial * 10;
      s.reshow = s.initial / 5;
      break;
    case TTDT_INITIAL: s.initial = v < 0 ? 500 : v; break;
    case TTDT_AUTOPOP: s.autopop = v < 0 ? 5000 : v; break;
    case TTDT_RESHOW: s.reshow = v < 0 ? 100 : v; break;
    default: break;
  }
}

void CopyOut(const Tool& t, TOOLINFOA* ti, size_t textRoom) {
  ti->uFlags = t.flags;
  ti->rect = t.rect;
  ti->lParam = t.param;
  if (ti->lpszText && textRoom > 0) {
    size_t n = std::min(t.text.size(), textRoom - 1);
    std::memcpy(ti->lpszText, t.text.data(), n);
    ti->lpszText[n] = '\0';
  }
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    RECT r;
    GetClientRect(hwnd, &r);
    const TipState& s = StateOf<TipState>(hwnd);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
    RECT text = r;
    if (IsBalloon(hwnd)) {
      const SIZE size{r.right - r.left, r.bottom - r.top};
      HRGN shape = BalloonRegion(s, size);
      HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
      FillRgn(hdc, shape, back);
      FrameRgn(hdc, shape, frame, 1, 1);
      DeleteObject(back);
      DeleteObject(shape);
      text = BalloonBody(s, size);
      InflateRect(&text, -kBalloonMargin, -kBalloonMargin);
    } else {
      FillSolid(hdc, r, GetSysColor(COLOR_INFOBK));
      FrameRect(hdc, &r, frame);
      InflateRect(&text, -(kMargin + 1), -(kMargin + 1));
    }
    DeleteObject(frame);
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
    SetBkMode(hdc, TRANSPARENT);
    std::string t = ControlText(hwnd);
    DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &text, DT_NOPREFIX | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(hdc, old);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK TooltipsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TipState& s = StateOf<TipState>(hwnd);
  auto* ti = reinterpret_cast<TOOLINFOA*>(lParam);
  switch (msg) {
    case TTM_ADDTOOLA: {
      if (!ti) return FALSE;
      Tool t;
      t.flags = ti->uFlags;
      t.hwnd = ti->hwnd;
      t.id = ti->uId;
      t.rect = ti->rect;
      t.text = TextOf(*ti);
      t.param = ti->lParam;
      s.tools.push_back(std::move(t));
      return TRUE;
    }
    case TTM_DELTOOLA: {
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      if (i == s.hot) Forget(hwnd, s);
      if (s.hot > i) --s.hot;
      s.tools.erase(s.tools.begin() + i);
      return 0;
    }
    case TTM_NEWTOOLRECTA: {
      const int i = FindTool(s, ti);
      if (i >= 0) s.tools[static_cast<size_t>(i)].rect = ti->rect;
      return 0;
    }
    case TTM_UPDATETIPTEXTA: {
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      s.tools[static_cast<size_t>(i)].text = TextOf(*ti);
      if (i == s.hot && s.shown) {
        // A shown tip takes the new text at once, or goes when the text is now empty.
        if (s.tools[static_cast<size_t>(i)].text.empty()) {
          Hide(hwnd, s);
        } else {
          DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.tools[static_cast<size_t>(i)].text.c_str()));
          Place(hwnd, s, 0, 0, TipSize(hwnd, s, s.tools[static_cast<size_t>(i)].text), true);
        }
      }
      return 0;
    }
    case TTM_GETTEXTA: {
      const int i = FindTool(s, ti);
      if (i < 0 || !ti->lpszText) return 0;
      // wParam is the buffer's size; older callers pass 0 and a buffer of 80 characters.
      CopyOut(s.tools[static_cast<size_t>(i)], ti, wParam ? static_cast<size_t>(wParam) : 80);
      return 0;
    }
    case TTM_GETTOOLINFOA: {
      const int i = FindTool(s, ti);
      if (i < 0) return FALSE;
      CopyOut(s.tools[static_cast<size_t>(i)], ti, 80);
      return TRUE;
    }
    case TTM_SETTOOLINFOA: {
      const int i = FindTool(s, ti);
      if (i < 0) return 0;
      Tool& t = s.tools[static_cast<size_t>(i)];
      t.flags = ti->uFlags;
      t.rect = ti->rect;
      t.text = TextOf(*ti);
      t.param = ti->lParam;
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s.tools.size());
    case TTM_ACTIVATE:
      s.active = wParam != 0;
      if (!s.active) Forget(hwnd, s);
      return 0;
    case TTM_RELAYEVENT: Relay(hwnd, s, reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_SETDELAYTIME: SetDelay(s, wParam, lParam); return 0;
    case TTM_GETDELAYTIME:
      return wParam == TTDT_INITIAL ? s.initial : wParam == TTDT_AUTOPOP ? s.autopop : wParam == TTDT_RESHOW ? s.reshow : 0;
    case TTM_SETMAXTIPWIDTH: {
      int old = s.maxWidth;
      s.maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return s.maxWidth;
    case TTM_POP: Hide(hwnd, s); return 0;
    case TTM_UPDATE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_TIMER: {
      if (wParam == kShowTimer) {
        KillTimer(hwnd, kShowTimer);
        Show(hwnd, s);
      } else if (wParam == kPopTimer) {
        Hide(hwnd, s);
        s.suppressed = true;  // popped by time: not again until the pointer comes back
      } else if (wParam == kLeaveTimer) {
        POINT pt;
        GetCursorPos(&pt);
        if (ToolAt(s, pt) != s.hot) Forget(hwnd, s);
      }
      return 0;
    }
    case WM_DESTROY:
      KillTimer(hwnd, kShowTimer);
      KillTimer(hwnd, kPopTimer);
      KillTimer(hwnd, kLeaveTimer);
      return 0;
    case WM_GETDLGCODE: return 0;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTooltips() { RegisterBuiltIn("tooltips_class32", TooltipsProc, CS_DBLCLKS | CS_SAVEBITS, [](const Window&) { return true; }); }

}  // namespace plat::wm::controls
