// A memory DC over a colour bitmap for the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"

class Canvas {
 public:
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w_(w), h_(h) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen DC and not from dc_: a new memory DC is monochrome, so a bitmap
    // compatible with it would hold no colours.
    bm_ = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bm_);
    clear(fill);
  }
  ~Canvas() {
    // The bitmap has to leave the DC first, as GDI does not delete a bitmap that is still selected
    // into one.
    SelectObject(dc_, old_);
    DeleteObject(bm_);
    DeleteDC(dc_);
  }
  // A copy would delete the same handles a second time.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void clear(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // Pixels that differ from c, counted.
  int countNot(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += at(x, y) != c;
    return n;
  }
  // Bounding box of pixels different from c ({0,0,0,0} when none).
  RECT inkBox(COLORREF c) const {
    // The box starts inside out, so the first differing pixel sets all four edges. Right and
    // bottom are exclusive: a lone pixel at (3,2) gives {3,2,4,3}, and right stays 0 only when
    // nothing differs.
    RECT r{w_, h_, 0, 0};
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (at(x, y) != c) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r.right == 0 ? RECT{0, 0, 0, 0} : r;
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bm_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bm_;
  HGDIOBJ old_;
};
