// A DC on a whole window for the wrapper's lifetime (GetWindowDC / ReleaseDC).
#pragma once

#include "platform/mfcgdi/CDC.h"

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
