// Helpers the window manager's files share; not part of the API.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/user/UserSeams.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

namespace plat::wm {

// The live window behind hwnd; null with ERROR_INVALID_WINDOW_HANDLE otherwise.
std::shared_ptr<Window> Lookup(HWND hwnd);
// Same without touching the last error.
std::shared_ptr<Window> LookupQuiet(HWND hwnd);

// Calls the window procedure on the calling thread, keeping the window alive meanwhile.
LRESULT CallProc(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam);
// SendMessage on a live window (direct call on its own thread, else a cross-thread send).
LRESULT Send(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam);
bool OnOwnThread(const Window& w);
DWORD CurrentTid();
DWORD TickNow();

// Paint bookkeeping (PaintApi.cpp).
void Invalidate(const std::shared_ptr<Window>& w, const RECT* rect, bool erase, bool allChildren,
                bool noChildren);
void ValidateAll(Window& w);
// A window that is hidden has nothing left to paint, nor have the windows inside it.
void ValidateWithDescendants(const std::shared_ptr<Window>& w);
void PaintNow(const std::shared_ptr<Window>& w, bool children);

// Thread end (WindowApi.cpp).
void DestroyThreadWindows(DWORD threadId);

// Display notifications (Seams.cpp); no-ops without a display.
Display* CurrentDisplay();

// Cross-process publication (RemoteWindows.cpp).
void TopLevelWindowsChanged();
// Writes the list of top-level windows when it changed since it was last written.
void PublishTopLevelWindows();
bool IsRemoteProxy(HWND hwnd);
bool RemoteIsWindow(HWND hwnd);
bool RemotePost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int RemoteGetText(HWND hwnd, std::string* text);
HWND RemoteFind(LPCSTR className, LPCSTR windowName);

// Scroll bars (ScrollApi.cpp). Takes info into bar (SB_HORZ, SB_VERT or SB_CTL) of w as
// SetScrollInfo does, showing, hiding or disabling the bar as its range asks; returns the
// position.
int ApplyScrollInfo(const std::shared_ptr<Window>& w, int bar, const SCROLLINFO& info, bool redraw);
// Shows the frame's new look (scroll bars, caption buttons) without repainting the client.
void RedrawFrame(HWND hwnd);

// Focus and activation (FocusApi.cpp).
void ForgetWindowInput(Window& w);

// Case-insensitive comparison of ANSI names.
bool EqualNoCase(std::string_view a, std::string_view b);
// A class name argument that may be MAKEINTATOM.
std::string ClassArgument(LPCSTR nameOrAtom);

// Dialog focus helpers (DialogManager.cpp).
void DialogFocusChanged(HWND dialog, HWND newFocus);

// Control class registration (controls/*.cpp), done once on first class lookup.
void EnsureBuiltInClasses();

}  // namespace plat::wm
