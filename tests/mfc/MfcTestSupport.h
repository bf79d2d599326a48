// Shared by the framework's tests: the application object, a virtual-clock fixture, dialog
// templates built in code, and two small control classes whose behaviour the tests can see
// (what the framework sends them, what they tell their parent).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/res/ResourceModel.h"

namespace mfctest {

// The test binary's application object. Tests set the hooks they need and reset() after.
class CTestApp : public CWinApp {
 public:
  std::function<BOOL()> onInitInstance;
  std::function<int()> onExitInstance;
  struct Box {
    std::string text;
    UINT type;
  };
  std::vector<Box> boxes;  // AfxMessageBox calls; each answers IDOK

  BOOL InitInstance() override { return onInitInstance ? onInitInstance() : FALSE; }
  int ExitInstance() override {
    return onExitInstance ? onExitInstance() : CWinApp::ExitInstance();
  }
  int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) override {
    boxes.push_back({lpszPrompt, nType});
    return IDOK;
  }
  void reset() {
    onInitInstance = nullptr;
    onExitInstance = nullptr;
    boxes.clear();
    m_pMainWnd = nullptr;
  }
};
CTestApp& App();

// Window classes of the fake controls (registered on first use).
extern const char* const kFakeButton;  // BM_GETCHECK/BM_SETCHECK/BM_CLICK, radio dialog code
extern const char* const kFakeEdit;    // text; EN_CHANGE to the parent on WM_SETTEXT
void RegisterFakeControls();
// What the fake edit was sent: EM_LIMITTEXT and EM_SETSEL, by window.
struct EditCall {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<EditCall>& EditCalls();

// A hidden popup dialog template with the given items.
res::DialogTemplate PopupTemplate(std::vector<res::DialogItem> items = {});
res::DialogItem Item(int id, const char* className, DWORD style, const char* text = "");

// Virtual clock for every framework test; leaves no WM_QUIT behind.
class MfcTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Removes a pending WM_QUIT of the calling thread; returns its exit code or -1.
  static int TakeQuit();
};

}  // namespace mfctest
