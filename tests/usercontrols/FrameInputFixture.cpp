/*
 * Runs a window on its own UI thread and feeds it mouse input from the test thread. Injected input
 * reaches FrameProc, which records the message in a shared list, moves the scroll position itself
 * for scroll messages and leaves the rest to default handling. SetUp has to come before create(),
 * because it starts the thread and registers the window class. After input has been injected and
 * the clock run until idle, take() or scrollCodes() collects the events.
 */
#include "FrameInputFixture.h"

#include <algorithm>

namespace ctltest {
namespace {

// Guards g_events, which the UI thread fills while the test thread empties it.
std::mutex g_mutex;
std::vector<FrameEvent> g_events;

void Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  int track = 0;
  if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
    // The track position is read while the message is being handled, since a later query from the
    // test could see another value.
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
    track = si.nTrackPos;
  }
  std::lock_guard lock(g_mutex);
  g_events.push_back({msg, wParam, lParam, track});
}

// What a program's handler does: works out the new position and sets it.
void Scroll(HWND hwnd, int bar, WORD code) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, bar, &si);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    // With position 20 and page 10, a page down asks for 30 and a page up for 10.
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos carries the full 32-bit position; the one packed into wParam has only 16 bits.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    // Other codes, such as SB_ENDSCROLL, leave the position alone.
    default: return;
  }
  SCROLLINFO set{sizeof set, SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &set, TRUE);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_SYSCOMMAND:
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_MOVE:
      Record(hwnd, msg, wParam, lParam);
      // Recording does not consume the message: default handling still has to turn frame clicks
      // into moves, sizing and system commands.
      break;
    case WM_CLOSE:
      Record(hwnd, msg, wParam, lParam);
      break;  // and closes, as the default does
    case WM_VSCROLL:
    case WM_HSCROLL:
      Record(hwnd, msg, wParam, lParam);
      Scroll(hwnd, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
      return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void FrameInputFixture::SetUp() {
  ControlTest::SetUp();
  // The event list outlives a test, so leftovers are dropped before the new window exists.
  take();
  ui_ = std::make_unique<usertest::UiThread>();
  ui_->run([] {
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "FrameInputTarget";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    RegisterClassA(&wc);
  });
  // Parks the pointer outside the window's area, which spans 100 to 400 across and 80 to 280 down.
  move(900, 900);
}

void FrameInputFixture::TearDown() {
  ui_->run([&] {
    // A window can only be destroyed by the thread that created it, so this runs there, before
    // that thread is dropped.
    if (IsWindow(wnd_)) DestroyWindow(wnd_);
  });
  ui_.reset();
  ControlTest::TearDown();
}

void FrameInputFixture::create(DWORD style, DWORD exStyle) {
  ui_->run([&] {
    if (IsWindow(wnd_)) DestroyWindow(wnd_);
    wnd_ = CreateWindowExA(exStyle, "FrameInputTarget", "Frame", style | WS_VISIBLE, kX, kY, kW, kH, nullptr, nullptr,
                           nullptr, nullptr);
    SetForegroundWindow(wnd_);
  });
  // Discards what creation and activation recorded, so a test sees only its own input.
  take();
}

void FrameInputFixture::setVertical(int min, int max, UINT page, int pos) {
  ui_->run([&] {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
    SetScrollInfo(wnd_, SB_VERT, &si, TRUE);
  });
  take();
}

void FrameInputFixture::move(int sx, int sy) {
  plat::InjectMouseMove(sx, sy);
  sim::Clock::get().runUntilIdle();
}

void FrameInputFixture::press(int sx, int sy, UINT vk) {
  // The pointer is moved to the spot before the button goes down; the button then stays down until
  // release().
  plat::InjectMouseMove(sx, sy);
  plat::InjectMouseButton(vk, true, sx, sy);
  sim::Clock::get().runUntilIdle();
}

void FrameInputFixture::release(int sx, int sy, UINT vk) {
  plat::InjectMouseButton(vk, false, sx, sy);
  sim::Clock::get().runUntilIdle();
}

void FrameInputFixture::advance(int ms) { sim::Clock::get().advance(ms); }

RECT FrameInputFixture::windowRect() {
  RECT r{};
  GetWindowRect(wnd_, &r);
  return r;
}

SCROLLINFO FrameInputFixture::info(int bar) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  // The lambda fills the local si by reference, so this relies on run() finishing before it
  // returns.
  ui_->run([&] { GetScrollInfo(wnd_, bar, &si); });
  return si;
}

std::vector<FrameEvent> FrameInputFixture::take(std::vector<UINT> only) {
  std::lock_guard lock(g_mutex);
  std::vector<FrameEvent> out;
  for (const FrameEvent& e : g_events) {
    // The filter picks what is returned, not what is removed: take({WM_CLOSE}) also discards
    // recorded scroll events.
    if (only.empty() || std::find(only.begin(), only.end(), e.msg) != only.end()) out.push_back(e);
  }
  g_events.clear();
  return out;
}

std::vector<WORD> FrameInputFixture::scrollCodes(UINT msg) {
  std::vector<WORD> out;
  // The low word of wParam is the scroll code; the high word can hold a thumb position and is left
  // out.
  for (const FrameEvent& e : take({msg})) out.push_back(LOWORD(e.wParam));
  return out;
}

}  // namespace ctltest
