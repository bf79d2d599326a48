// The framework's window: a C++ object attached to a window of the window manager. Messages
// reach it through AfxWndProc, which calls the virtual WindowProc; that looks the message up
// in the message maps (OnWndMsg) and otherwise passes it to DefWindowProc (the window's
// original procedure). Control notifications sent to a parent are first offered to the
// control's own object (reflection, OnChildNotify).
//
// Lifetime: an object may be deleted while one of its own handlers runs (an owner deleting it
// from a nested modal loop, PostNcDestroy deleting itself). The dispatch code keeps a token
// of the object's life and does not touch the object again once it is gone.
#pragma once

#include <memory>

#include "platform/afxcore/CPoint.h"
#include "platform/afxcore/CRect.h"
#include "platform/afxcore/CString.h"
#include "platform/mfc/AfxMsgMacros.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/user/User.h"

class CDataExchange;
class CDC;
class CFont;
class CMenu;
class CScrollBar;

// m_nFlags bits.
#define WF_MODALLOOP 0x0002u
#define WF_CONTINUEMODAL 0x0004u
#define WF_TEMPORARY 0x0010u

// RunModalLoop flags.
#define MLF_NOIDLEMSG 0x0001u
#define MLF_NOKICKIDLE 0x0002u
#define MLF_SHOWONIDLE 0x0004u

// Sent to a window in a modal loop when the queue is empty.
#define WM_KICKIDLE 0x036Au
#define MSGF_DIALOGBOX 0

// Control types passed to OnCtlColor.
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }  // NOLINT(google-explicit-constructor)
  // Unlike the original framework's, this must not be called through a null pointer (the
  // sanitizers stop it): test the pointer first.
  HWND GetSafeHwnd() const { return m_hWnd; }
  bool operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  bool operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

  // ---- Handle map --------------------------------------------------------------------------
  // The permanent object of hWnd, or a temporary wrapper valid until the thread is idle.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  // The permanent object when it is a T, else a temporary T over the window. Use it instead of
  // casting what FromHandle/GetDlgItem return: that object is a CWnd, not a T.
  template <class T>
  static T* FromHandleAs(HWND hWnd);
  template <class T>
  T* GetDlgItemAs(int nID) const {
    return FromHandleAs<T>(::GetDlgItem(m_hWnd, nID));
  }
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Attaches and routes the window's messages through this object; the window's own
  // procedure becomes DefWindowProc.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // ---- Creation and destruction --------------------------------------------------------------
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                        HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

  // ---- Message handling ----------------------------------------------------------------------
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // The message being handled, passed on to DefWindowProc.
  LRESULT Default();
  static const MSG* GetCurrentMessage();

  // ---- Modal loops -----------------------------------------------------------------------------
  virtual int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // ---- Data exchange -------------------------------------------------------------------------
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);

  // ---- Window state --------------------------------------------------------------------------
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int nID);

  // ---- Geometry ------------------------------------------------------------------------------
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void GetWindowRect(LPRECT lpRect) const;
  void GetClientRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void BringWindowToTop();

  // ---- Painting ------------------------------------------------------------------------------
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void ValidateRect(LPCRECT lpRect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
#if SKYLET_MFC_HAS_MFCGDI
  // Device contexts and fonts through the GDI wrapper classes (temporary objects).
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
#endif

  // ---- Relations -----------------------------------------------------------------------------
  CWnd* GetParent() const;
  // The window's menu bar and system menu as temporary CMenu objects (CMenu.cpp).
  CMenu* GetMenu() const;
  CMenu* GetSystemMenu(BOOL bRevert) const;
  BOOL SetMenu(CMenu* pMenu);
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT nCmd) const;
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  BOOL IsChild(const CWnd* pWnd) const;

  // ---- Dialog items --------------------------------------------------------------------------
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // ---- Focus, activation, capture ------------------------------------------------------------
  CWnd* SetFocus();
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  CWnd* SetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // ---- Messages and timers -------------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // Insert-after values for SetWindowPos (&wndTop, &wndTopMost, ...).
  static const CWnd& wndTop;
  static const CWnd& wndBottom;
  static const CWnd& wndTopMost;
  static const CWnd& wndNoTopMost;

  // ---- Framework state -----------------------------------------------------------------------
  UINT m_nFlags = 0;
  WNDPROC m_pfnSuper = nullptr;  // the window's procedure before it was subclassed
  int m_nModalResult = -1;

 protected:
  DECLARE_MESSAGE_MAP()

  // Handlers with the framework's signatures; each passes the message on to DefWindowProc
  // (those that concern controls first offer it to the control, see OnChildNotify).
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnNcDestroy();
  void OnClose();
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  void OnSize(UINT nType, int cx, int cy);
  void OnMove(int x, int y);
  void OnShowWindow(BOOL bShow, UINT nStatus);
  BOOL OnEraseBkgnd(CDC* pDC);
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnMouseLeave();
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnKillFocus(CWnd* pNewWnd);
  void OnSetFocus(CWnd* pOldWnd);
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  UINT OnGetDlgCode();
  void OnEnable(BOOL bEnable);
  void OnSysCommand(UINT nID, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  LRESULT OnNcHitTest(CPoint point);
  void OnSysColorChange();
  void OnContextMenu(CWnd* pWnd, CPoint pos);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  LRESULT OnReflectItemMessage(WPARAM wParam, LPARAM lParam);

  // The life token shared with dispatch frames (see the file comment).
  struct Life {
    bool alive = true;
  };
  std::shared_ptr<Life> m_life;

 private:
  friend class CHandleMap;
  friend LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
  BOOL DispatchToMap(UINT nMessage, const AFX_MSGCALL& call, LRESULT* pResult);
  BOOL ReflectCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

#include "platform/mfc/CHandleMap.h"
template <class T>
T* CWnd::FromHandleAs(HWND hWnd) {
  return CHandleMap::Get().FromHandleAs<T>(hWnd);
}

// Attaches pWnd to the next window the calling thread creates (before its first message).
void AfxHookWindowCreate(CWnd* pWnd);
// FALSE when the hook did not fire (the creation failed before the window existed).
BOOL AfxUnhookWindowCreate();
