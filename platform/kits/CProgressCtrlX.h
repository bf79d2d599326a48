// A progress bar that paints itself: a gradient through two or three colours over the filled
// part, an optional text in which the position's percentage is put ("%d"), its own font,
// and an animation that scrolls the gradient while the bar is shown. The range and position
// are kept by the object, so the bar paints the same whatever the platform's own progress
// control does with them.
#pragma once

#include <vector>

#include "platform/Platform.h"

class CProgressCtrlX : public CProgressCtrl {
  DECLARE_DYNAMIC(CProgressCtrlX)

 public:
  CProgressCtrlX();
  ~CProgressCtrlX() override;

  // Start and end colours, or start, middle and end.
  void SetGradientColors(COLORREF start, COLORREF end);
  void SetGradientColors(COLORREF start, COLORREF middle, COLORREF end);
  const std::vector<COLORREF>& GetGradientColors() const { return m_colors; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF SetTextColor(COLORREF color);
  // A printf-style text with one %d for the percentage; empty shows no text.
  void SetTextFormat(LPCTSTR format);
  CString GetDisplayText() const;
  // Scrolls the gradient every periodMs while the bar is shown and filled; 0 stops.
  void SetAnimation(UINT periodMs);
  UINT GetAnimation() const { return m_nAnimationPeriod; }

  // Range and position as the platform's bar has them (the messages work too).
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const { return m_nPos; }
  int OffsetPos(int delta) { return SetPos(m_nPos + delta); }
  int GetPercent() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints the whole bar into dc over rect (also used for printing it elsewhere).
  void PaintBar(HDC dc, const RECT& rect) const;

 private:
  static constexpr UINT_PTR kAnimationTimer = 0x7A11;

  void StartTimerIfNeeded();
  // Pixels of an inner width the position fills; the second form for the window's own bar.
  int FilledWidth(int innerWidth) const;
  int FilledWidth() const;

  std::vector<COLORREF> m_colors;
  COLORREF m_crBk;
  COLORREF m_crText;
  CString m_strFormat;
  UINT m_nAnimationPeriod = 0;
  int m_nAnimationOffset = 0;
  bool m_bAnimating = false;  // the animation's timer is set
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nStep = 10;
};
