// The DC of a WM_PAINT handler: BeginPaint on construction, EndPaint on destruction.
#pragma once

#include "platform/mfcgdi/CDC.h"
#include "platform/user/User.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};
