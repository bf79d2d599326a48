// The profile editor's General Config tab. The security tabs read its network type.
#pragma once

#include "platform/Platform.h"

class CPageSystemConfigDlg : public CDialog {
 public:
  enum { IDD = 244 };

  explicit CPageSystemConfigDlg(CWnd* pParent = NULL) : CDialog(IDD, pParent) {}

  int NetworkType = 0;  // 1 infrastructure, 0 ad hoc
};
