// The Network page of the running program as the user works it: the row of a network
// scrolled into view and clicked, then Connect pressed.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/user/UserSeams.h"
#include "tests/support/ProgramHarness.h"

namespace soak {

inline CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }
inline CPageSiteSurveyDlg* Survey() { return Main() != nullptr ? Main()->GetSiteSurveyPage() : nullptr; }

// The first survey row that matches, or -1.
inline int SurveyRowWhere(const std::function<bool(const SurveyRow&)>& match) {
  const auto& rows = Survey()->Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (match(rows[i])) return static_cast<int>(i);
  }
  return -1;
}

inline void PickAndConnect(testsupport::ProgramHarness& h, int row) {
  ASSERT_GE(row, 0) << "no such row";
  HWND list = Survey()->GetDlgItem(IDC_SURVEY_LIST)->GetSafeHwnd();
  h.Send(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  const int top = static_cast<int>(h.Send(list, LVM_GETTOPINDEX));
  plat::ClickAt(list, 60, CQuickList::kHeaderHeight + (row - top) * CQuickList::kRowHeight + CQuickList::kRowHeight / 2);
  h.Idle();
  h.Post(Survey()->GetDlgItem(IDC_SURVEY_CONNECT)->GetSafeHwnd(), BM_CLICK);
}

}  // namespace soak
