// The entries of a message map, each with the handler name and signature the framework gives
// it. Used between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, where ThisClass names the class.
#pragma once

#include "platform/mfc/MessageCrackers.h"

// Window messages with a fixed handler name.
#define ON_WM_CREATE() AFX_MAP_ENTRY(WM_CREATE, 0, 0, 0, &ThisClass::OnCreate, CrackCreate)
// The three zeros are the code and id range, which FindMessageEntry does not compare: the message
// number alone selects the entry. CrackVoid suits handlers without parameters.
#define ON_WM_DESTROY() AFX_MAP_ENTRY(WM_DESTROY, 0, 0, 0, &ThisClass::OnDestroy, CrackVoid)
// WM_NCDESTROY comes after the child windows are gone, while WM_DESTROY finds them still there.
// Cleanup that needs a child belongs in OnDestroy.
#define ON_WM_NCDESTROY() AFX_MAP_ENTRY(WM_NCDESTROY, 0, 0, 0, &ThisClass::OnNcDestroy, CrackVoid)
// WM_CLOSE is only a request: the window stays until the handler, or the default handling it
// calls, destroys it.
#define ON_WM_CLOSE() AFX_MAP_ENTRY(WM_CLOSE, 0, 0, 0, &ThisClass::OnClose, CrackVoid)
// The handler has to validate the update region, as BeginPaint does, or WM_PAINT keeps coming
// back.
#define ON_WM_PAINT() AFX_MAP_ENTRY(WM_PAINT, 0, 0, 0, &ThisClass::OnPaint, CrackVoid)
#define ON_WM_TIMER() AFX_MAP_ENTRY(WM_TIMER, 0, 0, 0, &ThisClass::OnTimer, CrackTimer)
#define ON_WM_SIZE() AFX_MAP_ENTRY(WM_SIZE, 0, 0, 0, &ThisClass::OnSize, CrackSize)
#define ON_WM_MOVE() AFX_MAP_ENTRY(WM_MOVE, 0, 0, 0, &ThisClass::OnMove, CrackMove)
#define ON_WM_SHOWWINDOW() \
  AFX_MAP_ENTRY(WM_SHOWWINDOW, 0, 0, 0, &ThisClass::OnShowWindow, CrackShowWindow)
// The handler's result matters here: nonzero says the background has been erased.
#define ON_WM_ERASEBKGND() \
  AFX_MAP_ENTRY(WM_ERASEBKGND, 0, 0, 0, &ThisClass::OnEraseBkgnd, CrackEraseBkgnd)
// One entry stands for the whole WM_CTLCOLOR* family, so the handler has to tell the kinds of
// control apart by its arguments.
#define ON_WM_CTLCOLOR() AFX_MAP_ENTRY(WM_CTLCOLOR, 0, 0, 0, &ThisClass::OnCtlColor, CrackCtlColor)
#define ON_WM_DRAWITEM() AFX_MAP_ENTRY(WM_DRAWITEM, 0, 0, 0, &ThisClass::OnDrawItem, CrackDrawItem)
#define ON_WM_MEASUREITEM() \
  AFX_MAP_ENTRY(WM_MEASUREITEM, 0, 0, 0, &ThisClass::OnMeasureItem, CrackMeasureItem)
// Both scroll directions share CrackScroll, so only the handler's name tells horizontal from
// vertical.
#define ON_WM_HSCROLL() AFX_MAP_ENTRY(WM_HSCROLL, 0, 0, 0, &ThisClass::OnHScroll, CrackScroll)
#define ON_WM_VSCROLL() AFX_MAP_ENTRY(WM_VSCROLL, 0, 0, 0, &ThisClass::OnVScroll, CrackScroll)
// The button and move entries share CrackMouse, so their handlers must all have the same
// signature.
#define ON_WM_LBUTTONDOWN() \
  AFX_MAP_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, &ThisClass::OnLButtonDown, CrackMouse)
#define ON_WM_LBUTTONUP() AFX_MAP_ENTRY(WM_LBUTTONUP, 0, 0, 0, &ThisClass::OnLButtonUp, CrackMouse)
#define ON_WM_LBUTTONDBLCLK() \
  AFX_MAP_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, &ThisClass::OnLButtonDblClk, CrackMouse)
#define ON_WM_RBUTTONDOWN() \
  AFX_MAP_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, &ThisClass::OnRButtonDown, CrackMouse)
#define ON_WM_RBUTTONUP() AFX_MAP_ENTRY(WM_RBUTTONUP, 0, 0, 0, &ThisClass::OnRButtonUp, CrackMouse)
#define ON_WM_MOUSEMOVE() AFX_MAP_ENTRY(WM_MOUSEMOVE, 0, 0, 0, &ThisClass::OnMouseMove, CrackMouse)
// WM_MOUSELEAVE carries neither position nor key flags, hence CrackVoid and not CrackMouse. It
// arrives only after it was asked for with TrackMouseEvent, once per request.
#define ON_WM_MOUSELEAVE() AFX_MAP_ENTRY(WM_MOUSELEAVE, 0, 0, 0, &ThisClass::OnMouseLeave, CrackVoid)
#define ON_WM_SETCURSOR() \
  AFX_MAP_ENTRY(WM_SETCURSOR, 0, 0, 0, &ThisClass::OnSetCursor, CrackSetCursor)
// The window passed is the other party: the one gaining the focus here, the one losing it in
// OnSetFocus.
#define ON_WM_KILLFOCUS() AFX_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0, &ThisClass::OnKillFocus, CrackFocus)
#define ON_WM_SETFOCUS() AFX_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0, &ThisClass::OnSetFocus, CrackFocus)
// WM_CHAR delivers a translated character, WM_KEYDOWN and WM_KEYUP a virtual key code; one cracker
// serves because the parameters are laid out alike.
#define ON_WM_CHAR() AFX_MAP_ENTRY(WM_CHAR, 0, 0, 0, &ThisClass::OnChar, CrackKey)
#define ON_WM_KEYDOWN() AFX_MAP_ENTRY(WM_KEYDOWN, 0, 0, 0, &ThisClass::OnKeyDown, CrackKey)
#define ON_WM_KEYUP() AFX_MAP_ENTRY(WM_KEYUP, 0, 0, 0, &ThisClass::OnKeyUp, CrackKey)
#define ON_WM_GETDLGCODE() \
  AFX_MAP_ENTRY(WM_GETDLGCODE, 0, 0, 0, &ThisClass::OnGetDlgCode, CrackGetDlgCode)
#define ON_WM_ENABLE() AFX_MAP_ENTRY(WM_ENABLE, 0, 0, 0, &ThisClass::OnEnable, CrackEnable)
#define ON_WM_SYSCOMMAND() \
  AFX_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, 0, &ThisClass::OnSysCommand, CrackSysCommand)
#define ON_WM_QUERYDRAGICON() \
  AFX_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, 0, &ThisClass::OnQueryDragIcon, CrackQueryDragIcon)
#define ON_WM_NCHITTEST() AFX_MAP_ENTRY(WM_NCHITTEST, 0, 0, 0, &ThisClass::OnNcHitTest, CrackNcHitTest)
#define ON_WM_SYSCOLORCHANGE() \
  AFX_MAP_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, &ThisClass::OnSysColorChange, CrackVoid)
#define ON_WM_CONTEXTMENU() \
  AFX_MAP_ENTRY(WM_CONTEXTMENU, 0, 0, 0, &ThisClass::OnContextMenu, CrackContextMenu)
#define ON_WM_ACTIVATE() AFX_MAP_ENTRY(WM_ACTIVATE, 0, 0, 0, &ThisClass::OnActivate, CrackActivate)

// Any message, registered messages and thread messages.
#define ON_MESSAGE(message, memberFxn) AFX_MAP_ENTRY(message, 0, 0, 0, memberFxn, CrackMessage)
// A registered message gets its number at run time, so the entry holds the variable's address and
// the lookup reads it each time. The variable must outlive the map, and while it is 0 the entry
// matches nothing. The handler is a template argument and so has to be a constant member pointer
// such as &ThisClass::OnFoo.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                             \
  {AFX_REGISTERED_MESSAGE, 0, 0, 0, &::afx::Thunk<memberFxn, ::afx::CrackMessage>,     \
   &(nMessageVariable)},
#define ON_THREAD_MESSAGE(message, memberFxn) \
  AFX_MAP_ENTRY(message, 0, 0, 0, memberFxn, CrackThreadMessage)

// Commands (menus, accelerators, WM_COMMAND posted by id) and control notifications.
#define ON_COMMAND(id, memberFxn) AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, memberFxn, CrackCommand)
// The id is given as both first and last, a range of one. The _EX handlers return a BOOL, and
// FALSE means the command was not handled.
#define ON_COMMAND_EX(id, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, id, memberFxn, CrackCommandEx)
// Both ends belong to the range: 1000 to 1003 covers four ids, and an idLast below id matches
// nothing.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, memberFxn, CrackCommandRange)
// The entry matches only when notification code and control id both agree, so each code of a
// control needs its own entry.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, wNotifyCode, id, id, memberFxn, CrackCommand)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_MAP_ENTRY(WM_COMMAND, wNotifyCode, id, idLast, memberFxn, CrackCommandRange)

// BN_CLICKED is 0, the same value as CN_COMMAND, so a button and a menu item with the same id
// match the same entries; the first in the map wins.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// EN_CHANGE comes after the edit control has redrawn its new text, EN_UPDATE before.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// At this point the combo's edit field may still show the old text; read the new choice through
// GetCurSel and GetLBText.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// CBN_SELENDOK reports an accepted choice and CBN_SELENDCANCEL an abandoned one, which
// CBN_SELCHANGE alone does not tell.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// LBN_SELCHANGE and CBN_SELCHANGE are both 1: the codes overlap between control classes, and the
// id is what keeps the entries apart.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// A static control sends its notifications only when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  AFX_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, id, memberFxn, CrackNotify)
// The same inclusive id range as for commands, with a single notification code for all of it.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
  AFX_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, idLast, memberFxn, CrackNotifyRange)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  AFX_MAP_ENTRY(WM_NOTIFY, wNotifyCode, id, id, memberFxn, CrackNotifyEx)

// Reflected to the control that sent them, before the parent sees them.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, memberFxn, CrackCommand)
// Ids are 0 to 0, so a reflected message has to be looked up with id 0. WM_REFLECT_BASE keeps it
// apart from the WM_COMMAND the control receives from its own children. A handler of the _EX form
// returns FALSE to let the parent handle the notification as well.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, memberFxn, CrackControlReflectEx)
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, memberFxn, CrackNotify)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0, memberFxn, CrackNotifyReflectEx)
// The handler is the class's CtlColor, without "On"; returning a null brush leaves the colours to
// the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, &ThisClass::CtlColor, CrackCtlColorReflect)
// CButton and CComboBox reach their virtual DrawItem through OnChildNotify and do not need this
// entry.
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, &ThisClass::DrawItem, CrackDrawItemReflect)
#define ON_WM_MEASUREITEM_REFLECT()                                                  \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, &ThisClass::MeasureItem, \
                CrackMeasureItemReflect)
#define ON_WM_HSCROLL_REFLECT() \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, &ThisClass::HScroll, CrackScrollReflect)
#define ON_WM_VSCROLL_REFLECT() \
  AFX_MAP_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, &ThisClass::VScroll, CrackScrollReflect)
