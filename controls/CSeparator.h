// A static drawn as an etched line: vertical when narrower than tall, else horizontal with
// the caption interrupting the line (left, centred or right by the static's alignment).
#pragma once

#include "platform/Platform.h"

class CSeparator : public CStatic {
  DECLARE_DYNAMIC(CSeparator)

 public:
  // Paints the separator into dc over the window's client rectangle.
  void PaintSeparator(HDC dc);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
