/*
 * Supplies what the framework tests run on: the application object, two fake child controls,
 * dialog templates built in code and the per-test setup. The fake button keeps its check state in
 * the window's user data, and the fake edit appends limit and selection messages to one shared
 * list that tests read back. Both report to their parent through a synchronous WM_COMMAND. Setup
 * registers the window classes before a test creates a dialog and clears the shared list and the
 * application's hooks.
 */
#include "tests/mfc/MfcTestSupport.h"

#include "sim/core/Clock.h"

mfctest::CTestApp theApp;

namespace mfctest {

CTestApp& App() { return theApp; }

const char* const kFakeButton = "MfcFakeButton";
const char* const kFakeEdit = "MfcFakeEdit";

std::vector<EditCall>& EditCalls() {
  static std::vector<EditCall> calls;
  return calls;
}

namespace {

LRESULT CALLBACK FakeButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK:
      return ::GetWindowLongPtr(hWnd, GWLP_USERDATA);
    case BM_SETCHECK:
      ::SetWindowLongPtr(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_GETDLGCODE: {
      const DWORD type = static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)) & BS_TYPEMASK;
      return (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) ? DLGC_RADIOBUTTON
                                                                    : DLGC_BUTTON;
    }
    case BM_CLICK:
      ::SendMessage(::GetParent(hWnd), WM_COMMAND,
                    MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hWnd)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(hWnd));
      return 0;
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

LRESULT CALLBACK FakeEditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case EM_LIMITTEXT:
    case EM_SETSEL:
      EditCalls().push_back({hWnd, msg, wParam, lParam});
      return 0;
    case WM_SETTEXT: {
      // The new text is stored before the parent hears EN_CHANGE, so a handler that reads the
      // control back gets the new value.
      const LRESULT r = ::DefWindowProc(hWnd, msg, wParam, lParam);
      ::SendMessage(::GetParent(hWnd), WM_COMMAND,
                    MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(hWnd)), EN_CHANGE),
                    reinterpret_cast<LPARAM>(hWnd));
      return r;
    }
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

void RegisterOne(const char* name, WNDPROC proc) {
  WNDCLASSA existing{};
  // SetUp runs for each test, so from the second test on the class already exists and registration
  // is skipped.
  if (::GetClassInfo(nullptr, name, &existing)) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  ::RegisterClass(&wc);
}

}  // namespace

void RegisterFakeControls() {
  RegisterOne(kFakeButton, &FakeButtonProc);
  RegisterOne(kFakeEdit, &FakeEditProc);
}

res::DialogTemplate PopupTemplate(std::vector<res::DialogItem> items) {
  res::DialogTemplate t;
  t.id = 0;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 120;
  t.caption = "Test";
  t.fontFace = "MS Shell Dlg";
  t.items = std::move(items);
  return t;
}

res::DialogItem Item(int id, const char* className, DWORD style, const char* text) {
  res::DialogItem item;
  item.id = id;
  item.className = className;
  item.text = text;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = 5;
  // Rows are 14 units apart and repeat after eight ids: id 100 gives 100 % 8 = 4 and y = 61, and
  // id 108 lands on the same row.
  item.y = static_cast<short>(5 + 14 * (id % 8));
  item.cx = 80;
  item.cy = 12;
  return item;
}

void MfcTest::SetUp() {
  sim::Clock::get().setVirtual();
  RegisterFakeControls();
  EditCalls().clear();
  App().reset();
}

void MfcTest::TearDown() {
  TakeQuit();
  AfxDeleteTempObjects();
  App().reset();
  sim::Clock::get().setReal();
}

int MfcTest::TakeQuit() {
  MSG msg{};
  // The filter covers WM_QUIT alone, so other queued messages stay where they are.
  if (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
  return -1;
}

}  // namespace mfctest
