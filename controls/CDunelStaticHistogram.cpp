/*
 * Keeps recent samples in a ring and paints them as bars, walking backwards from the newest.
 * AddValue stores a sample and repaints at once; the layout setters also raise m_bErase, so that
 * the next paint clears the whole client area first. WM_PAINT is handled entirely by
 * PaintHistogram, and background erasing is suppressed.
 */
#include "controls/CDunelStaticHistogram.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDunelStaticHistogram, CStatic)

namespace {

void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
  // Empty rectangles are normal here: a zero sample gives a bar of no height.
  if (r <= l || b <= t) return;
  RECT rect{l, t, r, b};
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

}  // namespace

CDunelStaticHistogram::CDunelStaticHistogram() {
  // One slot per pixel of screen width is ample for bars two pixels wide: 1920 slots against 960
  // bars across a 1920-pixel plot. The minimum of 1 keeps the modulo in AddValue valid.
  m_nRingLength = std::max(1, ::GetSystemMetrics(SM_CXSCREEN));
  m_ring.assign(static_cast<size_t>(m_nRingLength), 0.0);
  m_bReady = TRUE;
}

CDunelStaticHistogram::~CDunelStaticHistogram() = default;

void CDunelStaticHistogram::RedrawNow() {
  // RDW_UPDATENOW paints before the call returns, so callers must change their state first.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CDunelStaticHistogram::AddValue(double value) {
  if (!m_bReady) return 0;
  // The index moves before the write, so it names the newest sample, which is where painting
  // starts.
  m_nWriteIndex = (m_nWriteIndex + 1) % m_nRingLength;
  m_ring[static_cast<size_t>(m_nWriteIndex)] = value;
  RedrawNow();
  return 1;
}

void CDunelStaticHistogram::Clear() {
  std::fill(m_ring.begin(), m_ring.end(), 0.0);
  m_nWriteIndex = 0;
  RedrawNow();
}

double CDunelStaticHistogram::GetSample(int index) const {
  return index >= 0 && index < m_nRingLength ? m_ring[static_cast<size_t>(index)] : 0.0;
}

int CDunelStaticHistogram::SetFullScale(double fullScale) {
  if (!m_bReady) return 0;
  m_dFullScale = fullScale;
  m_bErase = TRUE;
  RedrawNow();
  return 1;
}

int CDunelStaticHistogram::SetLabelWidth(int width) {
  if (!m_bReady) return 0;
  m_nLabelWidth = std::max(0, width);
  m_bErase = TRUE;
  RedrawNow();
  return 1;
}

int CDunelStaticHistogram::SetLabelCount(int count) {
  if (!m_bReady) return 0;
  // The label array holds ten entries.
  m_nLabelCount = std::clamp(count, 0, kMaxLabels);
  m_bErase = TRUE;
  RedrawNow();
  return 1;
}

int CDunelStaticHistogram::SetLabelsOnLeft(BOOL onLeft) {
  if (!m_bReady) return 0;
  m_bLabelsLeft = onLeft;
  m_bErase = TRUE;
  RedrawNow();
  return 1;
}

int CDunelStaticHistogram::SetDirection(BOOL newestAtLeft) {
  if (!m_bReady) return 0;
  m_bNewestLeft = newestAtLeft;
  m_bErase = TRUE;
  RedrawNow();
  return 1;
}

void CDunelStaticHistogram::PaintHistogram(HDC dc) {
  if (dc == nullptr) return;
  CRect c;
  GetClientRect(&c);
  if (m_bErase) {
    m_bErase = FALSE;
    Fill(dc, c.left, c.top, c.right, c.bottom, ::GetSysColor(COLOR_BTNFACE));
  }
  CRect labels = m_bLabelsLeft ? CRect(c.left, c.top, c.left + m_nLabelWidth, c.bottom)
                               : CRect(c.right - m_nLabelWidth, c.top, c.right, c.bottom);
  Fill(dc, labels.left, labels.top, labels.right, labels.bottom, RGB(0, 0, 0));
  if (m_nLabelCount > 0) {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldInk = ::SetTextColor(dc, RGB(255, 255, 255));
    // Integer division leaves spare pixels at the bottom: a height of 100 with 3 labels gives rows
    // of 33, and the last line stays black.
    const int row = c.Height() / m_nLabelCount;
    for (int i = 0; i < m_nLabelCount; ++i) {
      RECT r{labels.left, c.top + i * row, labels.right, c.top + (i + 1) * row};
      ::DrawTextA(dc, m_strLabels[i].GetString(), m_strLabels[i].GetLength(), &r,
                  DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    ::SetTextColor(dc, oldInk);
    ::SetBkMode(dc, oldMode);
    if (oldFont) ::SelectObject(dc, oldFont);
  }
  CRect plot = c;
  if (m_bLabelsLeft) plot.left += m_nLabelWidth;
  else plot.right -= m_nLabelWidth;
  // A zero scale would be a division by zero below, so the plot is left black.
  if (m_dFullScale == 0) {
    Fill(dc, plot.left, plot.top, plot.right, plot.bottom, RGB(0, 0, 0));
    return;
  }
  // A full bar stops two pixels below the top. With a plot 102 high, maxH is 100, and a sample of
  // 0.25 at scale 1.0 gives a bar of 25.
  const int maxH = plot.Height() - 2;
  int index = m_nWriteIndex;
  for (int n = 0;; ++n) {
    const int x = m_bNewestLeft ? plot.left + 2 * n : plot.right - 2 * (n + 1);
    if (m_bNewestLeft ? x >= plot.right : x < plot.left) break;
    int h = static_cast<int>(maxH * m_ring[static_cast<size_t>(index)] / m_dFullScale);
    // Negative samples draw no bar and large ones stop at maxH. The inner max keeps the clamp
    // bounds in order when the plot is less than two pixels high.
    h = std::clamp(h, 0, std::max(0, maxH));
    // The black above the bar is painted with it, which wipes the older, taller bar without
    // erasing the plot.
    Fill(dc, x, plot.top, x + 2, plot.bottom - h, RGB(0, 0, 0));
    Fill(dc, x, plot.bottom - h, x + 2, plot.bottom, m_crBar);
    index = index == 0 ? m_nRingLength - 1 : index - 1;
    if (n >= m_nRingLength) break;
  }
}

LRESULT CDunelStaticHistogram::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT && m_bReady) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintHistogram(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  // Claiming the erase as done avoids a flash of background before each repaint.
  if (message == WM_ERASEBKGND && m_bReady) return TRUE;
  return CStatic::WindowProc(message, wParam, lParam);
}
