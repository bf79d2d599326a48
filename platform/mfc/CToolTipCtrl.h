// A tooltip control: tools are windows (by handle) or rectangles of a window (by id).
#pragma once

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommonControls.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
  BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
               UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  void Activate(BOOL bActivate);
  void RelayEvent(LPMSG lpMsg);
  int GetToolCount() const;
  int SetMaxTipWidth(int iWidth);
  void SetDelayTime(UINT nDelay);
  void Pop();
  void Update();

 private:
  // A window tool is named by its handle on its parent; a rectangle tool by id on the window.
  static void FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool);
};
