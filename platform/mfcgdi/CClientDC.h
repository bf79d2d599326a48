// A DC on a window's client area for the wrapper's lifetime (GetDC / ReleaseDC).
#pragma once

#include "platform/mfcgdi/CDC.h"

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
