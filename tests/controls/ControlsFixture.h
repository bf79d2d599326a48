// A host window on the test thread under the virtual clock, and a memory DC to paint into.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/Platform.h"
#include "sim/core/Clock.h"

namespace controlstest {

// A plain framework window that parents the controls under test; it reflects control
// notifications to them as every framework window does.
class CHostWnd : public CWnd {
 public:
  BOOL CreateHost(int width = 400, int height = 300);
  // Messages the test handles itself, by message; each call is also listed in seen.
  std::map<UINT, std::function<void(WPARAM, LPARAM)>> handlers;
  std::vector<std::pair<UINT, WPARAM>> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the posted messages of the test thread.
  static void Pump();
};

// A 32-bit memory surface.
class MemorySurface {
 public:
  MemorySurface(int width, int height);
  ~MemorySurface();
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return ::GetPixel(dc_, x, y); }
  void fill(COLORREF color);

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int width_, height_;
};

}  // namespace controlstest
