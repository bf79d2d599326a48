// How each kind of map entry unpacks its message for the handler. One cracker per handler
// signature of the framework; the ON_* macros (AfxMsgMacros.h) pick the cracker.
#pragma once

#include "platform/afxcore/CPoint.h"
#include "platform/mfc/MessageMap.h"
#include "platform/user/User.h"

class CWnd;
class CDC;
class CScrollBar;

// The WM_NOTIFY block passed through OnCmdMsg as pExtra.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// Wrappers for the handles a message carries: the permanent object when there is one, else a
// temporary freed at the next idle moment of the thread.
CWnd* AfxWndFromHandle(HWND hWnd);
CDC* AfxDCFromHandle(HDC hDC);
// Frees the temporary wrappers AfxDCFromHandle (and the GDI classes' FromHandle) made.
void AfxDeleteTempDCs();
// The permanent object when it is a CScrollBar, else a temporary CScrollBar over the window
// (a trackbar's WM_HSCROLL names the trackbar): compare windows, not pointers.
CScrollBar* AfxScrollBarFromHandle(HWND hWnd);

namespace afx {

inline CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }
template <class T>
T* PtrOf(LPARAM lParam) {
  return reinterpret_cast<T*>(lParam);
}

// Plain handlers: void().
struct CrackVoid {
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL&, LRESULT& r) {
    (o->*f)();
    r = 0;
    return TRUE;
  }
};
struct CrackCreate {  // int OnCreate(LPCREATESTRUCT)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = (o->*f)(PtrOf<CREATESTRUCT>(c.lParam));
    return TRUE;
  }
};
struct CrackTimer {  // void OnTimer(UINT_PTR)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT_PTR>(c.wParam));
    r = 0;
    return TRUE;
  }
};
struct CrackSize {  // void OnSize(UINT nType, int cx, int cy)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(c.wParam), static_cast<int>(LOWORD(static_cast<DWORD_PTR>(c.lParam))),
            static_cast<int>(HIWORD(static_cast<DWORD_PTR>(c.lParam))));
    r = 0;
    return TRUE;
  }
};
struct CrackMove {  // void OnMove(int x, int y)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
    r = 0;
    return TRUE;
  }
};
struct CrackShowWindow {  // void OnShowWindow(BOOL bShow, UINT nStatus)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    r = 0;
    return TRUE;
  }
};
struct CrackEraseBkgnd {  // BOOL OnEraseBkgnd(CDC*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = (o->*f)(AfxDCFromHandle(reinterpret_cast<HDC>(c.wParam)));
    return TRUE;
  }
};
// HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor); the dispatcher turns every WM_CTLCOLOR*
// message into WM_CTLCOLOR with the control type in nCode.
struct CrackCtlColor {
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    HBRUSH hbr = (o->*f)(AfxDCFromHandle(reinterpret_cast<HDC>(c.wParam)),
                         AfxWndFromHandle(reinterpret_cast<HWND>(c.lParam)), c.nCode);
    r = reinterpret_cast<LRESULT>(hbr);
    return TRUE;
  }
};
// HBRUSH CtlColor(CDC*, UINT nCtlColor) on the child; NULL leaves it to the parent.
struct CrackCtlColorReflect {
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    HBRUSH hbr = (o->*f)(AfxDCFromHandle(reinterpret_cast<HDC>(c.wParam)), c.nCode);
    if (hbr == nullptr) return FALSE;
    r = reinterpret_cast<LRESULT>(hbr);
    return TRUE;
  }
};
struct CrackDrawItem {  // void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<int>(c.wParam), PtrOf<DRAWITEMSTRUCT>(c.lParam));
    r = TRUE;
    return TRUE;
  }
};
struct CrackMeasureItem {  // void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<int>(c.wParam), PtrOf<MEASUREITEMSTRUCT>(c.lParam));
    r = TRUE;
    return TRUE;
  }
};
struct CrackDrawItemReflect {  // void DrawItem(LPDRAWITEMSTRUCT)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(PtrOf<DRAWITEMSTRUCT>(c.lParam));
    r = TRUE;
    return TRUE;
  }
};
struct CrackMeasureItemReflect {  // void MeasureItem(LPMEASUREITEMSTRUCT)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(PtrOf<MEASUREITEMSTRUCT>(c.lParam));
    r = TRUE;
    return TRUE;
  }
};
struct CrackScroll {  // void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    HWND hBar = reinterpret_cast<HWND>(c.lParam);
    (o->*f)(static_cast<UINT>(LOWORD(c.wParam)), static_cast<UINT>(HIWORD(c.wParam)),
            hBar != nullptr ? AfxScrollBarFromHandle(hBar) : nullptr);
    r = 0;
    return TRUE;
  }
};
struct CrackScrollReflect {  // void HScroll(UINT nSBCode, UINT nPos)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(LOWORD(c.wParam)), static_cast<UINT>(HIWORD(c.wParam)));
    r = 0;
    return TRUE;
  }
};
struct CrackMouse {  // void OnLButtonDown(UINT nFlags, CPoint point)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(c.wParam), PointOf(c.lParam));
    r = 0;
    return TRUE;
  }
};
struct CrackSetCursor {  // BOOL OnSetCursor(CWnd*, UINT nHitTest, UINT message)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = (o->*f)(AfxWndFromHandle(reinterpret_cast<HWND>(c.wParam)),
                static_cast<UINT>(LOWORD(static_cast<DWORD_PTR>(c.lParam))),
                static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(c.lParam))));
    return TRUE;
  }
};
struct CrackFocus {  // void OnKillFocus(CWnd* pNewWnd) / OnSetFocus(CWnd* pOldWnd)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(AfxWndFromHandle(reinterpret_cast<HWND>(c.wParam)));
    r = 0;
    return TRUE;
  }
};
struct CrackKey {  // void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(c.wParam), static_cast<UINT>(LOWORD(static_cast<DWORD_PTR>(c.lParam))),
            static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(c.lParam))));
    r = 0;
    return TRUE;
  }
};
struct CrackGetDlgCode {  // UINT OnGetDlgCode()
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL&, LRESULT& r) {
    r = static_cast<LRESULT>((o->*f)());
    return TRUE;
  }
};
struct CrackEnable {  // void OnEnable(BOOL bEnable)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<BOOL>(c.wParam));
    r = 0;
    return TRUE;
  }
};
struct CrackSysCommand {  // void OnSysCommand(UINT nID, LPARAM lParam)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(c.wParam), c.lParam);
    r = 0;
    return TRUE;
  }
};
struct CrackQueryDragIcon {  // HCURSOR OnQueryDragIcon()
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL&, LRESULT& r) {
    r = reinterpret_cast<LRESULT>((o->*f)());
    return TRUE;
  }
};
struct CrackNcHitTest {  // LRESULT OnNcHitTest(CPoint point)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = static_cast<LRESULT>((o->*f)(PointOf(c.lParam)));
    return TRUE;
  }
};
struct CrackContextMenu {  // void OnContextMenu(CWnd*, CPoint)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(AfxWndFromHandle(reinterpret_cast<HWND>(c.wParam)), PointOf(c.lParam));
    r = 0;
    return TRUE;
  }
};
struct CrackActivate {  // void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(static_cast<UINT>(LOWORD(c.wParam)), AfxWndFromHandle(reinterpret_cast<HWND>(c.lParam)),
            static_cast<BOOL>(HIWORD(c.wParam)));
    r = 0;
    return TRUE;
  }
};
struct CrackMessage {  // LRESULT OnMyMessage(WPARAM, LPARAM)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = (o->*f)(c.wParam, c.lParam);
    return TRUE;
  }
};
struct CrackThreadMessage {  // void OnThreadMessage(WPARAM, LPARAM)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(c.wParam, c.lParam);
    r = 0;
    return TRUE;
  }
};

// Command and notification entries.
struct CrackCommand {  // void OnFoo()
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL&, LRESULT& r) {
    (o->*f)();
    r = 1;
    return TRUE;
  }
};
struct CrackCommandEx {  // BOOL OnFoo(UINT nID): FALSE lets routing go on
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    r = 1;
    return (o->*f)(c.nID) ? TRUE : FALSE;
  }
};
struct CrackCommandRange {  // void OnFoo(UINT nID)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    (o->*f)(c.nID);
    r = 1;
    return TRUE;
  }
};
struct CrackControlReflectEx {  // BOOL OnReflect()
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL&, LRESULT& r) {
    r = 1;
    return (o->*f)() ? TRUE : FALSE;
  }
};
struct CrackNotify {  // void OnFoo(NMHDR*, LRESULT*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    (o->*f)(n->pNMHDR, n->pResult);
    r = 1;
    return TRUE;
  }
};
struct CrackNotifyEx {  // BOOL OnFoo(UINT nID, NMHDR*, LRESULT*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    r = 1;
    return (o->*f)(c.nID, n->pNMHDR, n->pResult) ? TRUE : FALSE;
  }
};
struct CrackNotifyRange {  // void OnFoo(UINT nID, NMHDR*, LRESULT*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    (o->*f)(c.nID, n->pNMHDR, n->pResult);
    r = 1;
    return TRUE;
  }
};
struct CrackNotifyReflectEx {  // BOOL OnFoo(NMHDR*, LRESULT*)
  template <class C, class F>
  static BOOL Call(C* o, F f, const AFX_MSGCALL& c, LRESULT& r) {
    auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
    r = 1;
    return (o->*f)(n->pNMHDR, n->pResult) ? TRUE : FALSE;
  }
};

}  // namespace afx
