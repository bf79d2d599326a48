/*
 * Shows a hint popup beside a control and hides it on a timer or a click. The constructor
 * registers the shared window class, Create makes the hidden window, and ShowInfo then measures,
 * places and shows it. ShowInfo stores the text rectangle in screen coordinates, and Paint reuses
 * it. The owner supplies the font at both moments, so the pointer given to Create must stay valid
 * while the hint is in use.
 */
#include "controls/CInfoWnd.h"

IMPLEMENT_DYNAMIC(CInfoWnd, CWnd)

namespace {

HBRUSH g_background = nullptr;
bool g_registered = false;

}  // namespace

BOOL CInfoWnd::RegisterClassOnce(COLORREF background) {
  if (g_registered) return TRUE;
  WNDCLASSA existing{};
  if (::GetClassInfoA(nullptr, kClassName, &existing)) {
    g_registered = true;
    return TRUE;
  }
  // The brush is kept if registration fails, so another attempt reuses it, with the first colour.
  // Once registered, it belongs to the window class and is not deleted here.
  if (g_background == nullptr) g_background = ::CreateSolidBrush(background);
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = g_background;
  wc.lpszClassName = kClassName;
  g_registered = ::RegisterClassA(&wc) != 0;
  return g_registered ? TRUE : FALSE;
}

CInfoWnd::CInfoWnd(COLORREF background) {
  // The first hint decides the colour of them all; a second hint window finds the class
  // already there instead of failing to register it again. Should registering fail, Create
  // fails with it and the hint simply never shows.
  RegisterClassOnce(background);
}

CInfoWnd::~CInfoWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CInfoWnd::Create(CWnd* owner) {
  m_pOwner = owner;
  return CreateEx(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP | WS_BORDER, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner ? owner->GetSafeHwnd() : nullptr,
                  nullptr);
}

BOOL CInfoWnd::ShowInfo(CWnd* control, LPCSTR text) {
  // These checks come before any change, so a refused call leaves the visible hint's text and
  // rectangle intact.
  if (m_hWnd == nullptr || IsWindowVisible() || ::GetFocus() == nullptr || control == nullptr) {
    return FALSE;
  }
  m_strText = " ";
  m_strText += text ? text : "";
  m_strText += " ";

  HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
  HDC dc = ::GetDC(m_hWnd);
  HFONT font = owner ? reinterpret_cast<HFONT>(::SendMessageA(owner, WM_GETFONT, 0, 0)) : nullptr;
  HGDIOBJ oldFont = font && dc ? ::SelectObject(dc, font) : nullptr;
  // Starts at zero, so without a DC the hint shrinks to its two-pixel margin instead of using
  // garbage.
  SIZE extent{0, 0};
  TEXTMETRICA tm{};
  if (dc) {
    ::GetTextExtentPoint32A(dc, m_strText.GetString(), m_strText.GetLength(), &extent);
    ::GetTextMetricsA(dc, &tm);
    if (oldFont) ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_hWnd, dc);
  }
  // A text of 80 by 16 with no overhang and a descent of 3 gives 82 by 21.
  const int width = extent.cx + tm.tmOverhang + 2;
  const int height = extent.cy + tm.tmDescent + 2;

  CRect c;
  ::GetWindowRect(control->GetSafeHwnd(), &c);
  int left = c.left;
  int top = c.top - m_nGapY - height;
  // Placement 1 is compared as a whole value and means below. Otherwise bit 8 (right) wins over
  // bit 2 (left), so 10 goes right and 3 goes left; anything else goes above.
  if (m_nPlacement == 1) {
    top = c.bottom + m_nGapY;
  } else if (m_nPlacement & 8) {
    left = c.right + m_nGapX;
    top = c.top;
  } else if (m_nPlacement & 2) {
    left = c.left - m_nGapX - width;
    top = c.top;
  }
  m_nLeft = left;
  m_nTop = top;
  m_nRight = left + width;
  m_nBottom = top + height;
  // The window starts 3 pixels left of the text rectangle and 1 above it, which leaves an inner
  // margin. For left 200 and width 82 it spans 197 to 282.
  SetWindowPos(&wndTopMost, left - 3, top - 1, width + 3, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // A click hides the hint but leaves its timer running. Setting the same id replaces that timer,
  // so the next hint gets its full time.
  m_nTimer = SetTimer(kHideTimer, kShowMs);
  return TRUE;
}

void CInfoWnd::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CInfoWnd::Paint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  if (dc) {
    HWND owner = m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr;
    HFONT font = owner ? reinterpret_cast<HFONT>(::SendMessageA(owner, WM_GETFONT, 0, 0)) : nullptr;
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    // The stored rectangle is in screen coordinates, and drawing needs client ones; each corner is
    // converted as a POINT.
    CRect r = GetTextRect();
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&r.right));
    ::DrawTextA(dc, m_strText.GetString(), m_strText.GetLength(), &r,
                DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    if (oldFont) ::SelectObject(dc, oldFont);
  }
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CInfoWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == kHideTimer) {
        // Windows timers repeat, so it is stopped on the first tick.
        KillTimer(kHideTimer);
        Hide();
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      Hide();
      return 0;
    case WM_MOUSEACTIVATE:
      // The click does not activate the popup but is still delivered, so WM_LBUTTONUP can hide it.
      return MA_NOACTIVATE;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
