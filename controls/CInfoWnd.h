// A small bordered popup that shows a one-line hint just above a control for four seconds,
// without taking the focus. A hint on screen is not replaced by another one.
#pragma once

#include "platform/Platform.h"

class CInfoWnd : public CWnd {
  DECLARE_DYNAMIC(CInfoWnd)

 public:
  static constexpr const char* kClassName = "ST_InfoWnd";
  static constexpr UINT_PTR kHideTimer = 1;
  static constexpr UINT kShowMs = 4000;

  explicit CInfoWnd(COLORREF background);
  ~CInfoWnd() override;

  virtual BOOL Create(CWnd* owner);
  // FALSE when nothing was shown (no window, already visible, or no focus in the thread).
  BOOL ShowInfo(CWnd* control, LPCSTR text);
  void Hide();

  CRect GetTextRect() const { return CRect(m_nLeft, m_nTop, m_nRight, m_nBottom); }
  const CString& GetText() const { return m_strText; }
  int m_nPlacement = 0;

  // The one class of every hint window; registered on first use.
  static BOOL RegisterClassOnce(COLORREF background);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  CWnd* m_pOwner = nullptr;
  int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
  CString m_strText;
  int m_nGapX = 2;
  int m_nGapY = 2;
  UINT_PTR m_nTimer = 0;
};
