// Driving the radio pages of the running program as a user does: clicks on their controls,
// typed texts, the cells their lists show, the program's message dialog answered, and the
// records the driver received.
#pragma once

#include <string>
#include <vector>

#include "controller/CHideDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/Platform.h"
#include "platform/kits/QuickListCell.h"
#include "res/resource.h"
#include "sim/driver/Drivers.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/ProgramHarness.h"

namespace radiopages_test {

using Bytes = std::vector<std::uint8_t>;

inline CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }

inline void Click(testsupport::ProgramHarness& h, CWnd* dialog, int id) {
  h.Post(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK);
}

inline void Type(testsupport::ProgramHarness& h, CWnd* dialog, int id, const std::string& text) {
  h.Send(dialog->GetDlgItem(id)->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline std::string Cell(testsupport::ProgramHarness& h, CWnd* page, int listId, int item, int column) {
  QuickListCell cell;
  cell.nItem = item;
  cell.nSubItem = column;
  h.Send(page->GetSafeHwnd(), WMU_LIST_CELL_REQUEST, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&cell));
  return std::string(cell.strText);
}

inline bool Enabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// The program's message dialog, when one is open.
inline HWND OpenMessageDialog() {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        if (IsWindowVisible(hwnd) && GetDlgItem(hwnd, IDC_MESSAGE_TEXT) != nullptr) {
          reinterpret_cast<Search*>(lParam)->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The text of the open message dialog, which is then closed with OK; "" when none is open.
inline std::string AnswerMessage(testsupport::ProgramHarness& h) {
  const HWND box = OpenMessageDialog();
  if (box == nullptr) return {};
  const std::string text = h.DlgItemText(box, IDC_MESSAGE_TEXT);
  h.Post(box, WM_COMMAND, IDOK);
  return text;
}

inline std::string StringOf(UINT id) {
  CString text;
  text.LoadString(id);
  return std::string(text);
}

// The records of the sets of oid (either form) since the log was last cleared, in order.
inline std::vector<Bytes> SetsOf(std::uint32_t oid) {
  std::vector<Bytes> out;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(oid)) {
    if (r.set) out.push_back(r.data);
  }
  return out;
}

inline void ClearLog() { sim::Drivers::get().log().clear(); }

// Connects to the default machine's WPA2 home network the way the profile page leaves it,
// after the first scans.
inline void ConnectHome(testsupport::ProgramHarness& h) {
  static const applyconfig_test::KeyValues kHome = {{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"},
                                                    {"AuthMode", "7"}, {"CipherMode", "6"},
                                                    {"WPAPSK", "amber-lantern-42"}};
  h.Advance(6000);
  applyconfig_test::WriteConfig(kHome);
  applyconfig_test::Reapply(h);
  h.Advance(4000);
}

// Types the six octets of a peer address into their edits.
inline void TypeOctets(testsupport::ProgramHarness& h, CWnd* page, const char* const octets[6]) {
  const int ids[] = {IDC_WMM_PEER_0, IDC_WMM_PEER_1, IDC_WMM_PEER_2, IDC_WMM_PEER_3, IDC_WMM_PEER_4, IDC_WMM_PEER_5};
  for (int i = 0; i < 6; ++i) Type(h, page, ids[i], octets[i]);
}

}  // namespace radiopages_test
