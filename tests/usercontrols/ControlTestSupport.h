// Shared pieces of the control tests: a virtual-clock fixture, a parent window that records
// the notifications and owner-draw requests its controls send, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "sim/core/Clock.h"

namespace ctltest {

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// What the "CtlTestParent" window saw: WM_COMMAND codes, WM_NOTIFY codes, scroll codes and
// the owner-draw structures, in order.
struct ParentLog {
  struct Entry {
    UINT msg;
    UINT code;  // notification / scroll code
    int id;     // control id (WM_COMMAND, WM_NOTIFY) or item id (owner draw)
    int item;   // NMLISTVIEW iItem, scroll position, item data ...
  };
  std::mutex mutex;
  std::vector<Entry> entries;
  // The answer to WM_MEASUREITEM (0: leave the default).
  UINT measureHeight = 0;
  UINT measureWidth = 0;
  // Owner-data list views are answered with this text per item.
  std::function<std::string(int item, int subItem)> dispInfo;
  // Extra handling, run first; return true to stop there.
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;

  void add(Entry e) {
    std::lock_guard lock(mutex);
    entries.push_back(e);
  }
  std::vector<Entry> take() {
    std::lock_guard lock(mutex);
    auto out = std::move(entries);
    entries.clear();
    return out;
  }
  std::vector<UINT> codes(UINT msg);  // takes all, returns the codes of msg
};
ParentLog& Log();

HWND CreateParent(int width = 400, int height = 300);

// The same, with a "CtlTestParent" window (CreateParent) for the test's controls.
class ParentedControlTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    parent_ = CreateParent();
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    ControlTest::TearDown();
  }

  HWND parent_ = nullptr;
};

HWND CreateChild(HWND parent, const char* cls, const char* text, DWORD style, int id, RECT r);

// Colour of a client pixel of hwnd as painted (pending paints run first).
COLORREF PixelAt(HWND hwnd, int x, int y);
bool Near(COLORREF a, COLORREF b, int tolerance = 24);

}  // namespace ctltest
