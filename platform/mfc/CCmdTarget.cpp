/*
 * Finds handlers by walking message maps from the most derived class to the root, so a derived
 * entry hides a base entry for the same message. Window messages are matched by number, commands
 * and notifications by message, code and id range. OnCmdMsg decodes its packed code, searches, and
 * then calls or merely reports the handler.
 */
#include "platform/mfc/CCmdTarget.h"

#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
// The root map is just the terminator, so each walk ends here without a special case.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, &kNoEntries[0]};

bool IsEnd(const AFX_MSGMAP_ENTRY* e) { return e->nMessage == 0 && e->pfn == nullptr; }
}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; !IsEnd(e); ++e) {
      if (e->pnRegistered != nullptr) {
        // Zero means the message is not registered yet and must not match.
        if (*e->pnRegistered == nMessage && nMessage != 0) return e;
      } else if (e->nMessage == nMessage) {
        return e;
      }
    }
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCommandEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; !IsEnd(e); ++e) {
      if (e->pnRegistered == nullptr && e->nMessage == nMessage && e->nCode == nCode &&
          nID >= e->nID && nID <= e->nLastID) {
        return e;
      }
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = 0;
  UINT code = static_cast<UINT>(nCode);
  // The high word carries the message: 0x004E0001 is WM_NOTIFY with code 1. CN_UPDATE_COMMAND_UI
  // is negative, and splitting it would yield a false message number.
  if (nCode != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  const AFX_MSGMAP_ENTRY* e = FindCommandEntry(nMsg, code, nID);
  if (e == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pfn = e->pfn;
    return TRUE;
  }
  AFX_MSGCALL call;
  call.message = nMsg;
  call.nID = nID;
  call.nCode = code;
  call.pExtra = pExtra;
  LRESULT ignored = 0;
  // The thunk's own answer goes back to the router, so a handler can decline; the LRESULT is
  // dropped.
  return e->pfn(this, call, ignored);
}
