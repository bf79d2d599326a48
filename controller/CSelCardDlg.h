// Asks the user which of several qualifying adapters to use: the candidates by name, four
// properties of the selected one, and the chosen device's index in the device information
// set as the result.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "platform/Platform.h"

class CSelCardDlg : public CDialog {
  DECLARE_DYNAMIC(CSelCardDlg)

 public:
  explicit CSelCardDlg(CWnd* pParent = NULL);

  void SetDeviceInfoSet(HDEVINFO devices) { m_hDevInfo = devices; }

  int m_nChosenIndex = 0;
  HDEVINFO m_hDevInfo = INVALID_HANDLE_VALUE;
  CDWordArray m_candidates;
  CComboBoxSuper m_cbCard;
  CString m_strDescription;
  CString m_strHardwareId;
  CString m_strLocation;
  CString m_strManufacturer;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCbnSelchangeCard();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadTexts(DWORD memberIndex);
  // The candidate (its position in m_candidates) of the selected item; -1 when none.
  INT_PTR SelectedCandidate();
};
