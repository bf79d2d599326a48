// A window of the model. Its HWND maps to it through the WindowTable; code that calls out to
// a window procedure holds a shared_ptr to it, so a window destroyed inside its own handler
// stays a valid object (marked destroyed) until that handler returns.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/ControlState.h"
#include "platform/user/DialogInfo.h"
#include "platform/user/ScrollBarState.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WinUser.h"

namespace plat::wm {

class ThreadQueue;

class Window : public std::enable_shared_from_this<Window> {
 public:
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClass> cls;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // window rectangle in the parent's client coordinates (screen for top-level)
  std::string text;
  Window* parent = nullptr;  // the desktop for top-level windows; cleared when unlinked
  HWND owner = nullptr;
  std::vector<std::shared_ptr<Window>> children;  // z-order, topmost first
  UINT_PTR id = 0;            // GWLP_ID (children); the menu handle of a top-level window
  LONG_PTR userData = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;    // cbWndExtra bytes
  DWORD threadId = 0;
  std::shared_ptr<ThreadQueue> queue;
  HFONT font = nullptr;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  std::map<std::string, HANDLE> props;
  bool isDesktop = false;

  // Painting: the update region, kept as its bounding rectangle in client coordinates.
  bool hasUpdate = false;
  RECT update{};
  bool erasePending = false;

  // Life cycle.
  bool created = false;      // WM_CREATE done
  bool destroying = false;   // DestroyWindow running
  bool destroyed = false;    // unlinked; the HWND is invalid

  // Modal loop (RunModalLoop / EndModalLoop).
  bool modalRunning = false;
  std::atomic<bool> modalEnded{false};  // may be set from another thread
  std::atomic<INT_PTR> modalResult{-1};

  RECT restoreRect{};        // before SW_MAXIMIZE / SW_MINIMIZE
  std::unique_ptr<DialogInfo> dialog;
  std::unique_ptr<ControlState> control;

  // Scroll bars, indexed by SB_HORZ, SB_VERT and SB_CTL (a scroll bar control's own bar).
  ScrollBarState scroll[3];
  // The caption button (HTCLOSE ...) held down with the pointer on it, painted pressed.
  int pressedButton = 0;

  bool isChild() const { return (style & WS_CHILD) != 0; }
  // Frame widths around the client area: left, top, right, bottom.
  RECT clientInsets() const;
  // Client rectangle in client coordinates (origin 0,0).
  RECT clientRect() const;
  // The window and client rectangles in screen coordinates.
  RECT screenRect() const;
  POINT clientOriginOnScreen() const;
  // Walks up to the window below the desktop.
  Window* topLevel();
  bool visibleWithAncestors() const;
  // Clips `part` (client coordinates) to what of it can reach the screen: this window and its
  // ancestors are visible and the part is not clipped away by the client area of one of them
  // (a pane pushed below a shortened window, say); false when nothing of it can.
  bool clipToScreen(RECT& part) const;
  bool isDescendantOf(const Window* ancestor) const;

  template <class T>
  T* controlAs() {
    return dynamic_cast<T*>(control.get());
  }
};

// Insets of a style combination (AdjustWindowRectEx, Window::clientInsets).
RECT FrameInsets(DWORD style, DWORD exStyle, bool desktop);
// The width of the outer frame alone (sizing, dialog frame or border), without edges.
int FrameBorderWidth(DWORD style, DWORD exStyle);

}  // namespace plat::wm
