// Message maps: one table of entries per class, chained to the base class's table.
//
// Each entry carries a thunk instantiated for the handler's exact member pointer, so a handler
// with the wrong signature does not compile and dispatch never casts a member pointer to
// another type: the thunk downcasts the target to the class that declared the handler (the
// object really is of that class, since the entry comes from its own map or a base's) and
// unpacks wParam/lParam the way the message defines them.
#pragma once

#include "platform/base/WinTypes.h"

class CCmdTarget;

// What a thunk sees of the message being dispatched.
struct AFX_MSGCALL {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Commands and notifications: the control or command id, the notification code and, for
  // WM_NOTIFY, the AFX_NOTIFY block.
  UINT nID = 0;
  UINT nCode = 0;
  void* pExtra = nullptr;
};

// Calls the handler; returns FALSE when the handler declined (the _EX forms, a reflected
// WM_CTLCOLOR handler returning NULL), so dispatch carries on as if there were no entry.
using AFX_PMSGTHUNK = BOOL (*)(CCmdTarget* pTarget, const AFX_MSGCALL& call, LRESULT& lResult);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;             // window message, WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + ...; 0 ends
  UINT nCode;                // control notification code (WORD) for command and notify entries
  UINT nID;                  // first control or command id
  UINT nLastID;              // last id of a range; nID otherwise
  AFX_PMSGTHUNK pfn;
  const UINT* pnRegistered;  // ON_REGISTERED_MESSAGE: the variable holding the message number
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Message numbers of the map that are not window messages of their own.
#define WM_REFLECT_BASE 0xBC00u
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019  // every WM_CTLCOLOR* message arrives at ON_WM_CTLCOLOR
#endif
#define AFX_REGISTERED_MESSAGE 0xC000u

// Command codes of OnCmdMsg: the low word is the notification code, the high word the message
// (0 for WM_COMMAND).
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (static_cast<int>(0xFFFFFFFF))
#define CN_NOTIFY_CODE(code) (static_cast<int>(static_cast<DWORD>(static_cast<WORD>(code)) | \
                                               (static_cast<DWORD>(WM_NOTIFY) << 16)))


// Set by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSGTHUNK pfn;
};

namespace afx {

template <class>
struct MemberOf;
template <class F, class C>
struct MemberOf<F C::*> {
  using type = C;
};

template <auto Pmf, class Crack>
BOOL Thunk(CCmdTarget* pTarget, const AFX_MSGCALL& call, LRESULT& lResult) {
  using C = typename MemberOf<decltype(Pmf)>::type;
  return Crack::Call(static_cast<C*>(pTarget), Pmf, call, lResult);
}

}  // namespace afx

#define DECLARE_MESSAGE_MAP()                                 \
 protected:                                                   \
  static const AFX_MSGMAP* GetThisMessageMap();               \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }        \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                        \
    using ThisClass [[maybe_unused]] = theClass;                                           \
    using TheBaseClass = baseClass;                                                        \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                 \
    {0, 0, 0, 0, nullptr, nullptr}};                                                      \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,               \
                                          &_messageEntries[0]};                           \
    return &messageMap;                                                                   \
  }

#define AFX_MAP_ENTRY(msg, code, id, lastId, pmf, crack) \
  {(msg), static_cast<UINT>(static_cast<WORD>(code)), static_cast<UINT>(id),           \
   static_cast<UINT>(lastId), &::afx::Thunk<pmf, ::afx::crack>, nullptr},
