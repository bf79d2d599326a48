// The base of every class with a message map: command routing through the map chain.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/MessageMap.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget() = default;

  // Routes a command (nCode CN_COMMAND or a control notification code, its high word the
  // message: 0 for WM_COMMAND, WM_NOTIFY, WM_REFLECT_BASE + ...) to this object's map.
  // With pHandlerInfo only reports whether a handler exists, without calling it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry of the map chain for a window message (plain and registered entries).
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
  // The first entry for a command or notification.
  const AFX_MSGMAP_ENTRY* FindCommandEntry(UINT nMessage, UINT nCode, UINT nID) const;
};
