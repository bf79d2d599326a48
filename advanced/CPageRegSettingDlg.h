// The register page: reads and writes the adapter's MAC and baseband registers and EEPROM
// words, and sends RF register values and the two tuning switches to the driver. An
// engineering page: nothing in the program opens it.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPageRegSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_REG_SETTING };

  explicit CPageRegSettingDlg(CWnd* pParent = NULL);

  CString m_strMacOffset;
  CString m_strMacValue;
  int m_nBbpId = 0;
  CString m_strBbpValue;
  CString m_strRf[4];
  CString m_strEepromOffset;
  CString m_strEepromValue;
  int m_nR17[4] = {0, 0, 0, 0};
  BOOL m_bBbpTuning = FALSE;
  BOOL m_bRfTuning = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnMacQuery();
  afx_msg void OnMacSet();
  afx_msg void OnBbpQuery();
  afx_msg void OnBbpSet();
  afx_msg void OnEepromQuery();
  afx_msg void OnEepromSet();
  afx_msg void OnRfSet();
  afx_msg void OnBbpTuningSet();
  DECLARE_MESSAGE_MAP()

 private:
  void QueryInto(DWORD kind, DWORD offset, CString* shown, LPCSTR format, DWORD mask);

  CSmartEdit m_editMacOffset;
  CSmartEdit m_editMacValue;
  CSmartEdit m_editBbpValue;
  CSmartEdit m_editRf[4];
  CSmartEdit m_editEepromOffset;
  CSmartEdit m_editEepromValue;
  CShadeButtonST m_btnCommands[8];
  CButtonST m_chkBbpTuning;
  CButtonST m_chkRfTuning;
};
