// The About page: the utility's, driver's, EEPROM's and firmware's versions, the adapter's
// MAC address and country, beside the product picture. Every showing reads them afresh.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPageAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_ABOUT };

  explicit CPageAboutDlg(CWnd* pParent = NULL);

  // Collects every value and writes the texts to the controls.
  void LoadVersionInfo();

  CString m_strCopyright;
  CString m_strUtilityVersion;
  CString m_strUtilityDate;
  CString m_strDriverVersion;
  CString m_strDriverDate;
  CString m_strEepromVersion;
  CString m_strMacAddress;
  CString m_strFirmwareVersion;
  BYTE m_MacAddress[6] = {0};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnWebButton();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRow(int labelId, int valueId, BOOL show);
  CShadeButtonST m_btnWeb;
};
