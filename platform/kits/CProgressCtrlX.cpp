#include "platform/kits/CProgressCtrlX.h"

#include <algorithm>

#include "platform/kits/Gradient.h"

IMPLEMENT_DYNAMIC(CProgressCtrlX, CProgressCtrl)

CProgressCtrlX::CProgressCtrlX()
    : m_colors{RGB(0, 0, 255), RGB(0, 255, 0)},
      m_crBk(::GetSysColor(COLOR_BTNFACE)),
      m_crText(::GetSysColor(COLOR_BTNTEXT)) {}

CProgressCtrlX::~CProgressCtrlX() = default;

void CProgressCtrlX::SetGradientColors(COLORREF start, COLORREF end) {
  m_colors = {start, end};
  if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlX::SetGradientColors(COLORREF start, COLORREF middle, COLORREF end) {
  m_colors = {start, middle, end};
  if (m_hWnd) Invalidate(FALSE);
}

COLORREF CProgressCtrlX::SetBkColor(COLORREF color) {
  COLORREF old = m_crBk;
  m_crBk = color;
  if (m_hWnd) Invalidate(FALSE);
  return old;
}

COLORREF CProgressCtrlX::SetTextColor(COLORREF color) {
  COLORREF old = m_crText;
  m_crText = color;
  if (m_hWnd) Invalidate(FALSE);
  return old;
}

void CProgressCtrlX::SetTextFormat(LPCTSTR format) {
  m_strFormat = format ? format : "";
  if (m_hWnd) Invalidate(FALSE);
}

CString CProgressCtrlX::GetDisplayText() const {
  CString text;
  if (m_strFormat.IsEmpty()) return text;
  // The format is the host's own string-table text with at most the one %d; anything else
  // in it is shown literally rather than handed to the formatter.
  const int percent = GetPercent();
  const char* f = m_strFormat.GetString();
  for (size_t i = 0; f[i] != '\0'; ++i) {
    if (f[i] == '%' && f[i + 1] == 'd') {
      CString number;
      number.Format("%d", percent);
      text += number;
      ++i;
    } else if (f[i] == '%' && f[i + 1] == '%') {
      text += '%';
      ++i;
    } else {
      text += f[i];
    }
  }
  return text;
}

namespace {

// Shown, and not clipped away by a parent: a bar on a pane that lies below the bottom of a
// shortened window is visible by its styles, yet none of it reaches the screen.
bool OnScreen(HWND hwnd) {
  if (!::IsWindowVisible(hwnd)) return false;
  RECT part;
  ::GetWindowRect(hwnd, &part);
  for (HWND child = hwnd; (::GetWindowLongA(child, GWL_STYLE) & WS_CHILD) != 0;) {
    const HWND parent = ::GetParent(child);
    if (parent == nullptr) break;
    RECT client;
    ::GetClientRect(parent, &client);
    ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!::IntersectRect(&part, &part, &client)) return false;
    child = parent;
  }
  return true;
}

}  // namespace

void CProgressCtrlX::SetAnimation(UINT periodMs) {
  if (m_bAnimating) KillTimer(kAnimationTimer);
  m_bAnimating = false;
  m_nAnimationPeriod = periodMs;
  StartTimerIfNeeded();
}

void CProgressCtrlX::StartTimerIfNeeded() {
  if (m_nAnimationPeriod != 0 && m_hWnd) m_bAnimating = SetTimer(kAnimationTimer, m_nAnimationPeriod) != 0;
}

void CProgressCtrlX::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nPos = std::clamp(m_nPos, std::min(lower, upper), std::max(lower, upper));
  if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlX::GetRange(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

int CProgressCtrlX::SetPos(int pos) {
  const int old = m_nPos;
  m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
  if (m_hWnd && old != m_nPos) Invalidate(FALSE);
  return old;
}

int CProgressCtrlX::GetPercent() const {
  const int span = m_nUpper - m_nLower;
  if (span <= 0) return 0;
  return static_cast<int>(static_cast<long long>(m_nPos - m_nLower) * 100 / span);
}

int CProgressCtrlX::FilledWidth(int innerWidth) const {
  const int span = m_nUpper - m_nLower;
  if (innerWidth <= 0 || span <= 0) return 0;
  return static_cast<int>(static_cast<long long>(m_nPos - m_nLower) * innerWidth / span);
}

int CProgressCtrlX::FilledWidth() const {
  if (m_hWnd == nullptr) return 0;
  RECT inner;
  ::GetClientRect(m_hWnd, &inner);
  ::InflateRect(&inner, -1, -1);  // the sunken edge PaintBar draws
  return FilledWidth(inner.right - inner.left);
}

void CProgressCtrlX::PaintBar(HDC dc, const RECT& rect) const {
  if (dc == nullptr) return;
  HBRUSH bk = ::CreateSolidBrush(m_crBk);
  ::FillRect(dc, &rect, bk);
  ::DeleteObject(bk);
  RECT inner = rect;
  ::DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const int width = inner.right - inner.left;
  RECT filled = inner;
  filled.right = inner.left + FilledWidth(width);
  if (filled.right > filled.left) kits::FillGradient(dc, filled, m_colors, width, m_nAnimationOffset);
  CString text = GetDisplayText();
  if (!text.IsEmpty()) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(dc, m_crText);
    RECT r = inner;
    ::DrawTextA(dc, text.GetString(), text.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, oldColor);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
  }
}

LRESULT CProgressCtrlX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE: {
      const int old = MAKELONG(m_nLower, m_nUpper);
      SetRange32(LOWORD(lParam), HIWORD(lParam));
      return old;
    }
    case PBM_SETRANGE32: {
      const int old = MAKELONG(m_nLower, m_nUpper);
      SetRange32(static_cast<int>(wParam), static_cast<int>(lParam));
      return old;
    }
    case PBM_GETRANGE:
      return wParam ? m_nLower : m_nUpper;
    case PBM_SETPOS:
      return SetPos(static_cast<int>(wParam));
    case PBM_GETPOS:
      return m_nPos;
    case PBM_DELTAPOS:
      return SetPos(m_nPos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
      const int old = m_nStep;
      m_nStep = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // The platform's bar wraps to the start once a step passes the end.
      int next = m_nPos + m_nStep;
      if (next > m_nUpper) next = m_nLower + (next - m_nUpper);
      return SetPos(next);
    }
    case WM_TIMER:
      if (wParam == kAnimationTimer) {
        // The stripes scroll only over the filled part of a bar the user can see: a bar on a
        // hidden page or a closed drawer, or an empty one, would be painted again and the
        // whole window composed eighteen times a second for the same pixels. Such a bar
        // stops its timer; its next paint (it is shown again, or it fills) starts it again.
        if (!OnScreen(m_hWnd) || FilledWidth() <= 0) {
          KillTimer(kAnimationTimer);
          m_bAnimating = false;
          return 0;
        }
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        const int width = std::max<int>(1, client.right - client.left);
        m_nAnimationOffset = (m_nAnimationOffset + width - 4) % width;
        Invalidate(FALSE);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client;
      ::GetClientRect(m_hWnd, &client);
      PaintBar(dc, client);
      ::EndPaint(m_hWnd, &ps);
      if (!m_bAnimating && FilledWidth() > 0 && OnScreen(m_hWnd)) StartTimerIfNeeded();
      return 0;
    }
    case WM_SHOWWINDOW:
      if (wParam) StartTimerIfNeeded();
      else if (m_bAnimating) {
        KillTimer(kAnimationTimer);
        m_bAnimating = false;
      }
      break;
    default:
      break;
  }
  return CProgressCtrl::WindowProc(message, wParam, lParam);
}
