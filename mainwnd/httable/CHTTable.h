// Transmit-rate descriptions to megabits per second: a legacy index table for the advanced
// page and the 802.11n rate table (width, guard interval, MCS) for the link-status view.
#pragma once

#include <map>

#include "platform/afxcore/CString.h"
#include "platform/base/WinTypes.h"

class CHTTable {
 public:
  CHTTable();
  virtual ~CHTTable();

  // Fills both tables; keys already present keep their values, so running it again is
  // harmless (the link-status view does so each time it is shown).
  void Init();

  // The rate and channel width (MHz) of legacy index 0..14; FALSE for any other index.
  BOOL GetRateByIndex(int index, double& rate, int& width) const;
  // The rate of an HT transmission; FALSE with `rate` untouched when there is no such key.
  BOOL GetHTRate(BOOL is40MHz, BOOL shortGuardInterval, int mcs, double& rate) const;

  std::size_t LegacyCount() const { return m_legacy.size(); }
  std::size_t HtCount() const { return m_ht.size(); }

 private:
  void FillLegacyTable();
  void FillHtTable();

  std::map<int, CString> m_legacy;
  std::map<CString, double> m_ht;
};
