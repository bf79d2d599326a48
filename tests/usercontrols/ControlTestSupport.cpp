/*
 * Gives control tests a virtual clock and a parent window that turns its controls' messages into
 * log entries. SetUp has to run first, since it prepares the machine root, clock and drawing and
 * resets the log that the tests share. Controls from CreateChild then report to the window from
 * CreateParent, where ParentProc offers a message to the hook before handling it. Tests read the
 * outcome through take() or codes(), and both empty the log.
 */
#include "ControlTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sim/core/MachineRoot.h"
#include "tests/support/TempDir.h"

namespace ctltest {

namespace {

void EnsureMachineRoot() {
  // One machine root for the whole test program, removed when it ends.
  static testsupport::TempDir root("skylet-ctl");
  static bool done = false;
  if (done) return;
  done = true;
  ASSERT_FALSE(root.path().empty());
  sim::MachineRoot::set(root.path());
  ::setenv("SKYLET_MACHINE", root.string().c_str(), 1);
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ParentLog& log = Log();
  // A message the hook claims never reaches the log; its result stays 0 unless the hook sets it.
  if (log.hook) {
    LRESULT r = 0;
    if (log.hook(hwnd, msg, wParam, lParam, &r)) return r;
  }
  switch (msg) {
    case WM_COMMAND:
      log.add({msg, HIWORD(wParam), LOWORD(wParam), 0});
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr->code == LVN_GETDISPINFO) {
        auto* di = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if ((di->item.mask & LVIF_TEXT) && log.dispInfo && di->item.pszText && di->item.cchTextMax > 0) {
          std::string t = log.dispInfo(di->item.iItem, di->item.iSubItem);
          // The copy is cut to the caller's buffer and stays terminated: with cchTextMax 4, "home"
          // arrives as "hom".
          std::snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "%s", t.c_str());
        }
        log.add({msg, hdr->code, static_cast<int>(hdr->idFrom), di->item.iItem});
        return 0;
      }
      // Stays -1 for codes that are not known here to carry an item or a delta.
      int item = -1;
      if (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK || hdr->code == LVN_ITEMCHANGED ||
          hdr->code == NM_RCLICK) {
        item = reinterpret_cast<NMLISTVIEW*>(lParam)->iItem;
      }
      if (hdr->code == UDN_DELTAPOS) item = reinterpret_cast<NMUPDOWN*>(lParam)->iDelta;
      log.add({msg, hdr->code, static_cast<int>(hdr->idFrom), item});
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      log.add({msg, LOWORD(wParam), GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)});
      return 0;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (log.measureHeight) mis->itemHeight = log.measureHeight;
      if (log.measureWidth) mis->itemWidth = log.measureWidth;
      log.add({msg, mis->CtlType, static_cast<int>(mis->itemID), static_cast<int>(mis->itemData)});
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      log.add({msg, dis->CtlType, static_cast<int>(dis->itemID), static_cast<int>(dis->itemState)});
      return TRUE;
    }
    case WM_DELETEITEM: {
      auto* del = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      log.add({msg, del->CtlType, static_cast<int>(del->itemID), static_cast<int>(del->itemData)});
      return TRUE;
    }
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void ControlTest::SetUp() {
  EnsureMachineRoot();
  sim::Clock::get().setVirtual();
  plat::InstallGdi();
  // The log outlives a test, so entries, measure answers and callbacks of the previous one are
  // cleared here.
  Log().take();
  Log().measureHeight = Log().measureWidth = 0;
  Log().dispInfo = nullptr;
  Log().hook = nullptr;
}

void ControlTest::TearDown() {
  // A hook may capture the fixture that is about to go away, so it is dropped first.
  Log().hook = nullptr;
  plat::ReleaseThreadQueue();
  sim::Clock::get().setReal();
}

ParentLog& Log() {
  static ParentLog log;
  return log;
}

std::vector<UINT> ParentLog::codes(UINT msg) {
  std::vector<UINT> out;
  // take() empties the whole log, so entries of other messages are lost too: a second call for
  // another msg finds only what arrived since.
  for (const Entry& e : take()) {
    if (e.msg == msg) out.push_back(e.code);
  }
  return out;
}

HWND CreateParent(int width, int height) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "CtlTestParent";
    // A system colour is passed as its index plus one, which keeps index 0 distinct from a null
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    RegisterClassA(&wc);
  }
  return CreateWindowExA(0, "CtlTestParent", "parent", WS_POPUP | WS_VISIBLE, 50, 50, width, height,
                         nullptr, nullptr, nullptr, nullptr);
}

HWND CreateChild(HWND parent, const char* cls, const char* text, DWORD style, int id, RECT r) {
  // r holds edges, not a size: {10, 10, 200, 32} becomes a control 190 wide and 22 high.
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                         nullptr);
}

COLORREF PixelAt(HWND hwnd, int x, int y) {
  UpdateWindow(hwnd);
  plat::RgbaImage image = plat::CaptureClient(hwnd);
  return image.pixel(x, y);
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
  auto d = [](int x, int y) { return std::abs(x - y); };
  // Channels are compared one by one, not summed: with tolerance 24, a red of 100 matches 124 but
  // not 125, however close green and blue are.
  return d(GetRValue(a), GetRValue(b)) <= tolerance && d(GetGValue(a), GetGValue(b)) <= tolerance &&
         d(GetBValue(a), GetBValue(b)) <= tolerance;
}

}  // namespace ctltest
